/*
 * Checks the conversions between byte strings and Qt text. Plain strings map each byte to the
 * character of the same value; document text also turns each CR LF into one paragraph separator.
 * That makes a document shorter than its bytes, so the last test checks the two functions that
 * translate between byte offsets and document positions.
 */
#include "platform/qt/latin1.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;
using platform::qt::byte_offset;
using platform::qt::document_position;
using platform::qt::from_document;
using platform::qt::to_bytes;
using platform::qt::to_document;
using platform::qt::to_qstring;

namespace {

// Byte 0 is included, and LF (10) comes before CR (13), so the string holds no CR LF pair.
std::string all_bytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

}  // namespace

TEST(Latin1, EveryByteComesBackAsItWent) {
  const std::string bytes = all_bytes();
  const QString text = to_qstring(bytes);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(text[0xE9], QChar(0x00E9));
  EXPECT_EQ(to_bytes(text), bytes);
  EXPECT_EQ(from_document(to_document(bytes)), bytes);
}

// The count is by character, not by UTF-16 unit: U+1F600 takes two QChars but gives one question
// mark, while a lone surrogate gives one of its own and leaves the x after it alone.
TEST(Latin1, CharactersBeyondLatin1ReadAsOneQuestionMarkEach) {
  const struct {
    const char* name;
    QString text;
    std::string bytes;
  } cases[] = {
      {"euro sign", QString::fromUtf8("a\u20ACb"), "a?b"},
      {"surrogate pair", QString::fromUtf8("a\U0001F600b"), "a?b"},
      {"lone high surrogate", QString(QChar(0xD800)) + "x", "?x"},
      {"latin-1 letter", QString::fromUtf8("\u00E9"), "\xE9"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(to_bytes(row.text), row.bytes);
    EXPECT_EQ(from_document(row.text), row.bytes);
  }
}

// In CR CR LF the first CR stays an ordinary character and the other two bytes become the
// separator.
TEST(Latin1, DocumentBreaksLinesOnlyAtCrLf) {
  const struct {
    const char* name;
    std::string bytes;
    int separators;
  } cases[] = {
      {"cr lf", "a\r\nb", 1}, {"lone lf", "a\nb", 0},      {"lone cr", "a\rb", 0},
      {"lf cr", "a\n\rb", 0}, {"cr cr lf", "a\r\r\nb", 1}, {"trailing cr lf", "a\r\n", 1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const QString document = to_document(row.bytes);
    EXPECT_EQ(document.count(QChar::ParagraphSeparator), row.separators);
    EXPECT_EQ(from_document(document), row.bytes);
  }
}

TEST(Latin1, OffsetsCountCrLfAsTwoBytes) {
  // 11 bytes become 8 positions, one less for each of the three breaks. Byte 10 is the e, at 10 -
  // 3 = 7; byte 3 lies inside the first break and falls back to the separator at 2.
  const QString raw = to_document("ab\r\ncd\r\n\r\ne");  // ab|cd||e
  const struct {
    const char* name;
    int bytes;
    int position;
  } cases[] = {
      {"start", 0, 0},
      {"before first break", 2, 2},
      {"between cr and lf", 3, 2},
      {"after first break", 4, 3},
      {"behind two breaks", 10, 7},
      {"end", 11, 8},
      {"beyond the end", 50, 8},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(document_position(raw, row.bytes), row.position);
  }
  // The way back adds one byte for each separator ahead of the position: 3 + 1 = 4, 7 + 3 = 10.
  EXPECT_EQ(byte_offset(raw, 3), 4);
  EXPECT_EQ(byte_offset(raw, 7), 10);
  EXPECT_EQ(byte_offset(raw, 8), 11);
}
