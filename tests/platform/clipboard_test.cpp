/*
 * Checks the clipboard wrapper from both sides: SetAsText and AsText against each other, and
 * either one against Qt's own clipboard, which stands in for another program. Texts end at the
 * first byte 0 when read back, and a clipboard without text reads as empty.
 */
#include "platform/clipboard.hpp"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <string>

using namespace std::string_literals;
using platform::Clipboard;

TEST(Clipboard, TextGoesAndComesBackByteForByte) {
  std::string high;
  // In rising order these 128 bytes form no valid UTF-8 sequence, so a plain conversion to UTF-16
  // and back would lose them. The counter is an int because a char could not get past 0xFF to end
  // the loop.
  for (int b = 0x80; b <= 0xFF; ++b) high.push_back(static_cast<char>(b));
  const struct {
    const char* name;
    std::string set;
    std::string read;
  } cases[] = {
      {"bytes 0x80 to 0xFF", high, high},
      {"cr lf kept", "a\r\nb", "a\r\nb"},
      {"ends at byte 0", "ab\0cd"s, "ab"},
      {"empty", "", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Clipboard().SetAsText(row.set);
    EXPECT_EQ(Clipboard().AsText(), row.read);
  }
}

// Linux programs exchange text as UTF-8, and corvalin-cli reads those bytes.
TEST(Clipboard, OtherProgramsTextReadsAsUtf8) {
  const struct {
    const char* name;
    QString text;
    std::string read;
  } cases[] = {
      {"latin-1 letters", QString::fromUtf8("caf\u00E9"), "caf\xC3\xA9"},
      {"beyond latin-1", QString::fromUtf8("x\u2264y"), "x\xE2\x89\xA4y"},
      {"outside the basic plane", QString::fromUtf8("\U0001F600"), "\xF0\x9F\x98\x80"},
      {"text behind a zero", QString::fromUtf8("ab") + QChar(0) + "cd", "ab"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    QGuiApplication::clipboard()->setText(row.text);
    EXPECT_EQ(Clipboard().AsText(), row.read);
  }
}

TEST(Clipboard, OtherProgramsReadTheTextAsUtf8) {
  Clipboard().SetAsText(
      "title=\xE6\x97\xA5 price=\xE2\x82\xAC"
      "5 raw=\xE9");
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_EQ(mime->data("text/plain;charset=utf-8"),
            QByteArray("title=\xE6\x97\xA5 price=\xE2\x82\xAC"
                       "5 raw=\xE9"));
  // The first 16 characters end at the digit 5. The lone 0xE9 behind them is not valid UTF-8, so
  // just its raw byte is checked above.
  EXPECT_EQ(mime->text().left(16), QString::fromUtf8("title=\u65E5 price=\u20AC5"));
}

TEST(Clipboard, NoTextReadsAsEmpty) {
  auto* image_only = new QMimeData;
  image_only->setData("image/png", QByteArray("\x89PNG", 4));
  // The clipboard takes ownership of the object, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(image_only);
  EXPECT_EQ(Clipboard().AsText(), "");
}
