#include "platform/memo.hpp"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/clipboard.hpp"
#include "platform/qt/control_impl.hpp"

using namespace std::string_literals;
using platform::TMemo;

namespace {

class Memo : public testing::Test {
 protected:
  std::unique_ptr<TMemo> memo = std::make_unique<TMemo>(nullptr, nullptr);
};

}  // namespace

TEST_F(Memo, TextKeepsEveryByteUpToTheFirstZero) {
  std::string high;
  for (int b = 0x80; b <= 0xFF; ++b) high.push_back(static_cast<char>(b));
  // The no-break space literals are split in two because b is a hex digit: written together, \xA0b
  // would be read as one escape.
  const struct {
    const char* name;
    std::string set;
    std::string read;
  } cases[] = {
      {"bytes 0x80 to 0xFF", high, high},
      {"control bytes and tab", "a\x01\x1F\tb", "a\x01\x1F\tb"},
      {"cr lf lines", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"lone lf and cr stay", "a\nb\rc", "a\nb\rc"},
      {"no-break space stays",
       "a\xA0"
       "b",
       "a\xA0"
       "b"},
      {"stops at byte 0", "ab\0cd"s, "ab"},
      {"empty", "", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    memo->SetText(row.set);
    EXPECT_EQ(memo->Text(), row.read);
  }
}

// The room for the shown text goes to the advice the window hands in, before
// the text is written into it; without one the memo works the same.
TEST_F(Memo, SetTextHandsItsRoomToTheMemoryAdvice) {
  // Static because the advice lambda captures nothing and could not reach a plain local. The value
  // outlives a run of the test, so it is set back to zero below.
  static std::size_t advised = 0;
  advised = 0;
  memo->SetText("abc");
  EXPECT_EQ(advised, 0u);
  memo->SetMemoryAdvice([](void* data, std::size_t bytes) noexcept {
    EXPECT_NE(data, nullptr);
    advised = bytes;
  });
  const std::string text(1000, 'x');
  memo->SetText(text);
  // 1000 characters at two bytes each make at least 2000 bytes.
  EXPECT_GE(advised, text.size() * 2);  // UTF-16, a soft break or two beside
  EXPECT_EQ(memo->Text(), text);
}

TEST_F(Memo, SetTextPutsTheCaretAtTheStart) {
  memo->SetText("abc def");
  // Moves the caret away from 0 first, so that the next SetText has something to reset.
  memo->SetSelStart(5);
  memo->SetText("xyz uvw");
  EXPECT_EQ(memo->SelStart(), 0);
  EXPECT_EQ(memo->SelLength(), 0);
}

TEST_F(Memo, SelectionOffsetsCountCrLfAsTwoBytes) {
  memo->SetText("ab\r\ncd\r\nef");
  memo->SetSelStart(4);
  // The selection runs from byte 4 to byte 8, where ef starts, and takes in the whole CR LF at 6
  // and 7.
  memo->SetSelLength(4);  // "cd\r\n"
  EXPECT_EQ(memo->SelStart(), 4);
  EXPECT_EQ(memo->SelLength(), 4);
  memo->SetSelStart(8);
  memo->SetSelLength(2);
  EXPECT_EQ(memo->SelStart(), 8);
  EXPECT_EQ(memo->SelLength(), 2);
}

TEST_F(Memo, SelectionLengthStopsAtTheEndOfTheText) {
  memo->SetText("a=1 b=2 ");
  memo->SetSelStart(6);
  // The text has 8 bytes, so 6 + 5 = 11 is cut back to 8 and a length of 2 remains.
  memo->SetSelLength(5);
  EXPECT_EQ(memo->SelStart(), 6);
  EXPECT_EQ(memo->SelLength(), 2);
  memo->SetSelStart(100);
  EXPECT_EQ(memo->SelStart(), 8);
}

TEST_F(Memo, SelStartMinusOneDropsTheSelectionAndKeepsTheCaret) {
  // The highlight of an entry that is not in the text: after 'a=1' was
  // selected (caret behind it), -1 and a length of 4 select from the caret.
  memo->SetText("a=1 b=2 ");
  memo->SetSelStart(0);
  memo->SetSelLength(3);
  // The start moves from 0 to 3, because the selection collapses to the caret at its end. The
  // length of 4 set next then covers ' b=2', bytes 3 to 6.
  memo->SetSelStart(-1);
  EXPECT_EQ(memo->SelLength(), 0);
  EXPECT_EQ(memo->SelStart(), 3);
  memo->SetSelLength(4);
  EXPECT_EQ(memo->SelStart(), 3);
  EXPECT_EQ(memo->SelLength(), 4);
}

TEST_F(Memo, SelectAllCoversTheWholeText) {
  memo->SetText("ab\r\ncd");
  memo->SelectAll();
  EXPECT_EQ(memo->SelStart(), 0);
  EXPECT_EQ(memo->SelLength(), 6);
}

TEST_F(Memo, CopyPutsTheSelectionOnTheClipboardAndAnEmptyOneNothing) {
  platform::Clipboard().SetAsText("before");
  memo->SetText("ab\r\nc\xE9");
  // SetText left the caret at the start with nothing selected, so this copy must leave the old
  // clipboard text alone.
  memo->CopyToClipboard();
  EXPECT_EQ(platform::Clipboard().AsText(), "before");
  memo->SelectAll();
  memo->CopyToClipboard();
  EXPECT_EQ(platform::Clipboard().AsText(), "ab\r\nc\xE9");
}

TEST_F(Memo, RedrawIsSuspendedUntilTurnedOnAgain) {
  QWidget& pane = *memo->impl().widget;
  memo->SetRedraw(false);
  memo->SetText("x");
  // Checked after SetText, which must not turn painting on again by itself.
  EXPECT_FALSE(pane.updatesEnabled());
  memo->SetRedraw(true);
  EXPECT_TRUE(pane.updatesEnabled());
}

// A text far longer than the pane lays out at once: the document holds a part
// around the caret, and the bytes, the offsets, the selection and the copy
// are the whole text's all the same.
TEST_F(Memo, ALongTextIsExactWhereverTheSelectionGoes) {
  std::string text;
  for (int i = 0; text.size() < (6u << 20); ++i) text += "p" + std::to_string(i) + "=\xE9 ";
  text += "last=1 ";
  memo->SetText(text);
  auto& edit = static_cast<QPlainTextEdit&>(*memo->impl().widget);
  EXPECT_LT(static_cast<std::size_t>(edit.document()->characterCount()), text.size() / 2);
  EXPECT_EQ(memo->Text(), text);

  const struct {
    const char* name;
    std::size_t start;
    int length;
  } places[] = {
      {"near the end", text.size() - 7, 7},
      {"the middle", text.find("p300000="), 9},
      {"the start", 0, 3},
      {"past the end", text.size() - 2, 10},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    memo->SetSelStart(static_cast<int>(place.start));
    memo->SetSelLength(place.length);
    const auto length = std::min<std::size_t>(place.length, text.size() - place.start);
    EXPECT_EQ(memo->SelStart(), static_cast<int>(place.start));
    EXPECT_EQ(memo->SelLength(), static_cast<int>(length));
    // The widget shows the same characters selected.
    EXPECT_EQ(edit.textCursor().selectedText().toStdString(),
              QString::fromLatin1(text.substr(place.start, length)).toStdString());
  }

  // A selection wider than the part shown: all of it is copied.
  memo->SelectAll();
  EXPECT_EQ(memo->SelStart(), 0);
  EXPECT_EQ(memo->SelLength(), static_cast<int>(text.size()));
  memo->CopyToClipboard();
  EXPECT_EQ(platform::Clipboard().AsText(), text);

  // Typing near the end goes in there; the rest keeps its bytes.
  const std::size_t at = text.rfind("last=1");
  memo->SetSelStart(static_cast<int>(at));
  edit.textCursor().insertText(QStringLiteral("new=2 "));
  std::string expected = text;
  expected.insert(at, "new=2 ");
  EXPECT_EQ(memo->Text(), expected);
  memo->SetSelStart(0);
  memo->SetSelLength(2);
  EXPECT_EQ(memo->Text(), expected);
  EXPECT_EQ(memo->SelLength(), 2);
}

// Scrolled on to the end of the part the document holds, the pane moves on
// through the text; the bytes and the selection stay where they were.
TEST_F(Memo, ScrollingPastThePartShownMovesThroughTheText) {
  std::string text;
  for (int i = 0; text.size() < (5u << 20); ++i) text += "p" + std::to_string(i) + "=1 ";
  memo->SetText(text);
  auto& edit = static_cast<QPlainTextEdit&>(*memo->impl().widget);
  edit.resize(300, 200);
  edit.show();
  memo->SetSelStart(2);
  memo->SetSelLength(3);
  const QString first_shown = edit.document()->firstBlock().text().left(20);
  EXPECT_EQ(first_shown.toStdString(), text.substr(0, 20));
  for (int round = 0; round < 3; ++round) {
    QScrollBar* bar = edit.verticalScrollBar();
    bar->setValue(bar->maximum());
  }
  EXPECT_NE(edit.document()->firstBlock().text().left(20), first_shown);
  EXPECT_EQ(memo->Text(), text);
  EXPECT_EQ(memo->SelStart(), 2);
  EXPECT_EQ(memo->SelLength(), 3);
  // Back at the start, the text's beginning shows again.
  for (int round = 0; round < 6; ++round) edit.verticalScrollBar()->setValue(0);
  EXPECT_EQ(edit.document()->firstBlock().text().left(20), first_shown);
  EXPECT_EQ(memo->Text(), text);
}
