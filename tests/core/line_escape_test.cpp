/*
 * Checks an escaping that keeps any bytes on one line and can be undone exactly. The first test
 * runs each value through escaped, needs_escape and back through unescaped, and the second does
 * the round trip for all 256 byte values. The last holds unescaped to the spellings that escaped
 * itself writes.
 */
#include "core/line_escape.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;

TEST(LineEscape, EscapesEachSpecialByteOnce) {
  struct Row {
    const char* name;
    std::string bytes;
    std::string expected;
  } rows[] = {
      {"plain value", "ref=3", "ref=3"},
      {"empty", "", ""},
      {"backslash", "C:\\clips", "C:\\\\clips"},
      {"backslash then n is not a line feed", "a\\nb", "a\\\\nb"},
      {"line feed", "a\nb", "a\\nb"},
      {"CR LF", "a=1\r\nb=2", "a=1\\r\\nb=2"},
      {"TAB", "c=3\td=4", "c=3\\td=4"},
      {"byte 0", "ref=3\0 "s, "ref=3\\x00 "},
      {"other control bytes", "\x01\x1b\x1f", "\\x01\\x1B\\x1F"},
      {"high bytes and DEL stand for themselves", "\x7f\x80\xff", "\x7f\x80\xff"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::escaped(row.bytes), row.expected);
    // True exactly when escaping changes the bytes.
    EXPECT_EQ(corvalin::needs_escape(row.bytes), row.bytes != row.expected);
    EXPECT_EQ(corvalin::unescaped(row.expected), row.bytes);
  }
}

TEST(LineEscape, EveryByteValueComesBack) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  const std::string line = corvalin::escaped(all + all);
  // The cast matters where char is signed: bytes from 0x80 up would compare as negative.
  for (const char c : line) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
  EXPECT_EQ(corvalin::unescaped(line), all + all);
}

// Each byte has one spelling, so a line feed given as "\x0A" is refused because escaped writes
// "\n" for it.
TEST(LineEscape, RefusesWhatEscapingNeverWrites) {
  struct Row {
    const char* name;
    std::string text;
  } rows[] = {
      {"lone backslash at the end", "a\\"},
      {"unknown escape", "a\\q"},
      {"short hex", "\\x1"},
      {"lower-case hex", "\\x1b"},
      {"hex of a printable byte", "\\x41"},
      {"hex of a byte with its own escape", "\\x0A"},
      {"raw line feed", "a\nb"},
      {"raw byte 0", "a\0b"s},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::unescaped(row.text), std::nullopt);
  }
}

}  // namespace
