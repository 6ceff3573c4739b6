/*
 * Checks how corvalin::parse turns a settings text into a list of items and one display string.
 * The text up to and including the first "options: " is dropped, or the first 8 bytes if that
 * marker is absent. What remains is cut behind each space, so every item carries its closing
 * space. A table pins exact results, and a second test checks the item count against the number of
 * spaces.
 */
#include "core/parse.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace std::string_literals;
using Items = std::vector<std::string>;

// Example: "options: a=1  b=2" leaves "a=1  b=2"; a closing space is supplied for the last piece,
// and the cuts give "a=1 ", " " and "b=2 ". Empty pieces thus survive as single spaces.
TEST(Parse, SplitsTheParameterPartIntoItemsAndDisplayText) {
  const struct {
    const char* name;
    // Held as std::string because some rows contain byte 0, where a plain character pointer would
    // end the text early.
    std::string settings;
    Items items;
    std::string display;
  } cases[] = {
      {"settings string",
       "x264 - core 1 - options: cabac=1 ref=3",
       {"cabac=1 ", "ref=3 "},
       "cabac=1 ref=3 "},
      {"byte 0 at the end",
       "x264 - core 1 - options: cabac=1 ref=3\0"s,
       {"cabac=1 ", "ref=3\0 "s},
       "cabac=1 ref=3 "},
      {"no marker cuts 8 bytes", "start=1 cabac=1 ref=3", {"cabac=1 ", "ref=3 "}, "cabac=1 ref=3 "},
      {"byte 0 in front of the marker",
       std::string(2, '\0') + "x264 - options: a=1",
       {"a=1 "},
       "a=1 "},
      {"empty text", "", {" "}, " "},
      {"shorter than the cut", "abc", {" "}, " "},
      {"nine bytes without marker", "abcdefghi", {"i "}, "i "},
      {"marker alone", "options: ", {" "}, " "},
      {"two spaces behind the marker", "options:  a=1", {" ", "a=1 "}, " a=1 "},
      {"two spaces between", "options: a=1  b=2", {"a=1 ", " ", "b=2 "}, "a=1  b=2 "},
      {"three spaces at the end",
       "options: a=1 b=2   ",
       {"a=1 ", "b=2 ", " ", " ", " "},
       "a=1 b=2 "},
      {"lone 0x80 ends the list", "options: a=1 \x80 b=2", {"a=1 "}, "a=1 \x80 b=2 "},
      {"0x80 inside a piece is ordinary",
       "options: a=\x80 b=2",
       {"a=\x80 ", "b=2 "},
       "a=\x80 b=2 "},
      {"0x80 first gives no item", "options: \x80 a=1", {}, "\x80 a=1 "},
      {"line break inside an item",
       "options: a=1\r\nb=2 c=3",
       {"a=1\r\nb=2 ", "c=3 "},
       "a=1\r\nb=2 c=3 "},
      {"tab is no separator", "options: a=1\tb=2", {"a=1\tb=2 "}, "a=1\tb=2 "},
      {"byte 0 ends the display only",
       "options: a=1\0 b=2 c=3"s,
       {"a=1\0 "s, "b=2 ", "c=3 "},
       "a=1 "},
      {"trailing line break", "options: a=1\r\n", {"a=1\r\n "}, "a=1 "},
      {"only the first marker counts",
       "pre options: a=1 options: b=2",
       {"a=1 ", "options: ", "b=2 "},
       "a=1 options: b=2 "},
      {"capital O is no marker", "Options: a=1 b=2", {" ", "a=1 ", "b=2 "}, " a=1 b=2 "},
      {"colon without space is no marker", "options:a=1 b=2", {"a=1 ", "b=2 "}, "a=1 b=2 "},
      {"high bytes stay", "options: \xff=\xfe \x81", {"\xff=\xfe ", "\x81 "}, "\xff=\xfe \x81 "},
      // The split works in blocks of 64 bytes.
      {"space on a block edge",
       "options: " + std::string(63, 'a') + " b",
       {std::string(63, 'a') + " ", "b "},
       std::string(63, 'a') + " b "},
      {"lone 0x80 behind the first block",
       "options: " + std::string(70, 'a') + " \x80 c",
       {std::string(70, 'a') + " "},
       std::string(70, 'a') + " \x80 c "},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const corvalin::ParsedSettings parsed = corvalin::parse(row.settings);
    EXPECT_EQ(parsed.items.strings(), row.items);
    // The display follows its own rules: it stops at byte 0 and ends in exactly one space, yet
    // runs on past a lone 0x80 that ends the items.
    EXPECT_EQ(parsed.display, row.display);
    // A text handed over (as a paste is) becomes the items' buffer.
    const corvalin::ParsedSettings taken = corvalin::parse(std::string(row.settings));
    // The temporary string is already destroyed here, so the items must not point into it.
    EXPECT_EQ(taken.items.strings(), row.items);
    EXPECT_EQ(taken.display, row.display);
  }
}

TEST(Parse, KSpacesGiveKPlusOneItemsUnlessALone0x80EndsThem) {
  for (const std::string& part : {"a b c"s, " "s, "  x  "s, "a\0 \0"s, "\x80x \x80y"s}) {
    SCOPED_TRACE(part);
    const auto parsed = corvalin::parse("options: " + part);
    // "a b c" has two spaces and gives three items.
    EXPECT_EQ(parsed.items.size(),
              static_cast<std::size_t>(std::count(part.begin(), part.end(), ' ')) + 1);
  }
  // One space would give two items, but the second piece is just 0x80, which ends the list
  // uncounted.
  EXPECT_EQ(corvalin::parse("options: a \x80").items.size(), 1u);
  EXPECT_EQ(corvalin::parse("options: \x80").items.size(), 0u);
}
