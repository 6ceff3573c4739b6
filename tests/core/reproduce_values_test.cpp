/*
 * Checks the helpers that turn settings text into numbers, split it at a separator and look values
 * up by key. The first two tests walk tables of named rows, and SCOPED_TRACE puts the row's name
 * into a failure; the last fills one Values and then queries it. Byte 0 and bytes from 0x80 up
 * occur in all three, so text has to be handled by its length.
 */
#include "core/reproduce/values.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace std::string_literals;
using namespace corvalin::reproduce_parts;

// The numbers x264 and x265 write, read whole: a value with anything behind
// its number (byte 0 included) is no number, never the number in front.
TEST(ReproduceValues, NumbersAreReadWhole) {
  const struct {
    const char* name;
    // A std::string with the s suffix keeps a byte 0; from a plain literal "25\0" would arrive as
    // "25" and parse.
    std::string text;
    int base;
    std::optional<long> number;
  } whole[] = {
      {"decimal", "250", 10, 250},
      {"negative", "-3", 10, -3},
      {"hexadecimal with 0x", "0x113", 16, 0x113},
      {"hexadecimal with 0X", "0X1f", 16, 0x1F},
      {"hexadecimal without prefix", "113", 16, 0x113},
      {"0x is no decimal", "0x3", 10, std::nullopt},
      {"word", "infinite", 10, std::nullopt},
      {"empty", "", 10, std::nullopt},
      {"space behind", "25 ", 10, std::nullopt},
      {"byte 0 behind", "25\0"s, 10, std::nullopt},
      {"byte 0x80 behind", "25\x80", 10, std::nullopt},
      {"beyond long", "99999999999999999999999", 10, std::nullopt},
  };
  for (const auto& row : whole) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(to_long(row.text, row.base), row.number);
  }
  const struct {
    const char* name;
    // The "5" after a byte 0 is its own literal, since \05 would be read as one octal escape.
    std::string text;
    std::optional<double> number;
  } fractions[] = {
      {"fraction", "0.60", 0.6},
      {"whole", "20", 20.0},
      {"negative", "-1.5", -1.5},
      {"empty", "", std::nullopt},
      {"letters behind", "1.0x", std::nullopt},
      {"byte 0 behind",
       "1.0\0"s
       "5",
       std::nullopt},
      {"bytes 0xE9 and 0xFF", "\xE9\xFF", std::nullopt},
  };
  for (const auto& row : fractions) {
    SCOPED_TRACE(row.name);
    // Exact comparison holds: "0.60" and 0.6 round to the same double.
    EXPECT_EQ(to_double(row.text), row.number);
  }
}

TEST(ReproduceValues, PairsSplitAtTheFirstSeparator) {
  const struct {
    const char* name;
    std::string text;
    std::string first, second;
  } cases[] = {
      {"three parts", "1:0:0", "1", "0:0"},
      {"no separator", "23.0", "23.0", ""},
      {"separator last", "1:", "1", ""},
      {"separator first", ":1", "", "1"},
      {"byte 0 and 0xFF in the parts", "a\0b:\xFF"s, "a\0b"s, "\xFF"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // No separator and a separator at the end give the same empty second part.
    const auto [first, second] = split_at(row.text, ':');
    EXPECT_EQ(first, row.first);
    EXPECT_EQ(second, row.second);
  }
}

TEST(ReproduceValues, TheFirstEntryOfAKeyCounts) {
  Values values;
  values.add("ref", "3");
  values.add("ref", "5");
  // The length 3 is needed: without it the view would end at byte 0 and the key would be "a".
  values.add(std::string_view("a\0b", 3), "\x80");
  EXPECT_EQ(values.find("ref"), "3");
  // Only find tells a missing key from an empty value.
  EXPECT_EQ(values["missing"], "");
  EXPECT_EQ(values.find("missing"), std::nullopt);
  EXPECT_EQ(values[std::string_view("a\0b", 3)], "\x80");
  EXPECT_FALSE(values.contains("a"));
}

}  // namespace
