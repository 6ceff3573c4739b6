#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/preset_table.hpp"

using namespace std::string_literals;

// The key comes from keyed_entry (compare_test covers its cuts); the value a
// switch shows as written, so that "no-sao" and "sao" are two values of "sao".
TEST(PresetParameter, SplitsAtTheFirstEqualsOrReadsASwitch) {
  const struct {
    const char* name;
    std::string entry;
    bool takes_part;
    std::string key;
    std::string value;
  } cases[] = {
      {"key and value", "ref=3", true, "ref", "3"},
      {"pane entry's trailing space", "ref=3 ", true, "ref", "3"},
      {"second equals belongs to the value", "zones=0,10,q=20", true, "zones", "0,10,q=20"},
      {"empty value", "qpmin=", true, "qpmin", ""},
      {"empty key", "=5", true, "", "5"},
      {"switch on", "wpp", true, "wpp", "wpp"},
      {"switch off", "no-sao ", true, "sao", "no-sao"},
      {"switch whose name holds no-", "no-no-x", true, "no-x", "no-no-x"},
      {"value yes is not a switch", "wpp=yes", true, "wpp", "yes"},
      {"no- alone", "no-", true, "no-", "no-"},
      {"empty entry", "", false, "", ""},
      {"cut at byte 0, high bytes kept", "a\x80\0=\x80\xff"s, true, "a\x80", "a\x80"},
      {"high bytes", "a\x80=\x80\xff", true, "a\x80", "\x80\xff"},
  };
  // For "a\x80\0=\x80\xff" the cut at byte 0 comes before the search for the equals sign, so the
  // rest is a switch.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const auto split = corvalin::preset_parameter(row.entry);
    // Must be an ASSERT: a missing result where one is expected would otherwise be skipped by the
    // next line.
    ASSERT_EQ(split.has_value(), row.takes_part);
    if (!split) continue;
    EXPECT_EQ(split->key, row.key);
    EXPECT_EQ(split->value, row.value);
  }
}

// The About box names these; the data files carry them from the encoders'
// --version.
TEST(PresetTable, NamesTheEncoderBuildTheDataWasMadeWith) {
  EXPECT_EQ(corvalin::preset_table(corvalin::Encoder::x264).made_with, "0.164.3095 baee400");
  EXPECT_EQ(corvalin::preset_table(corvalin::Encoder::x265).made_with, "4.2");
  const struct {
    const char* name;
    std::string data;
    std::string made_with;
  } cases[] = {
      {"words and the spaces between them", "encoder x264\nmade-with 0.1  b\xe9 c \nversion 1\n",
       "0.1  b\xe9 c"},
      {"last line without line end", "encoder x265\nmade-with 3.5", "3.5"},
      {"none given", "encoder x264\nversion 164\n", ""},
      {"nothing behind the word", "encoder x264\nmade-with \n", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::read_preset_table(row.data, "").made_with, row.made_with);
  }
}

// --reproduce leaves out of the encoder's command line what the version's
// program does not take; each block of the data names its build's.
TEST(PresetTable, EachBuildNamesTheOptionsItsProgramLacks) {
  const std::string data =
      "encoder x264\ntable 1795-2035\nbuild 2000\nversion 115\nlacks output-depth range\n"
      "presets medium\nmedium ref=3\n"
      "defaults\nbuild 1795\nversion 108\nlacks output-depth output-csp range\nmedium ref=3\n"
      "table 2036-3192\nbuild 3095\nversion 164\npresets medium\nmedium ref=3\n";
  const std::vector<corvalin::PresetTable> tables = corvalin::read_preset_tables(data, "");
  ASSERT_EQ(tables.size(), 3u);
  using Names = std::vector<std::string_view>;
  EXPECT_EQ(tables[0].lacks, (Names{"output-depth", "range"}));
  // A defaults block's build is its own: its own options, on its range's table.
  EXPECT_EQ(tables[1].build, "1795");
  EXPECT_EQ(tables[1].lacks, (Names{"output-depth", "output-csp", "range"}));
  EXPECT_TRUE(tables[2].lacks.empty());

  // The built-in data: x264 took --output-depth from r2868 and --range from
  // r2117 (--fullrange before); every x265 release takes them all.
  for (const corvalin::PresetTable& table : corvalin::preset_tables(corvalin::Encoder::x264)) {
    SCOPED_TRACE(std::string(table.build));
    const auto lacks = [&](std::string_view name) {
      return std::find(table.lacks.begin(), table.lacks.end(), name) != table.lacks.end();
    };
    const long revision = corvalin::version_number(corvalin::Encoder::x264, table.build).value();
    EXPECT_EQ(lacks("output-depth"), revision < 2868);
    EXPECT_EQ(lacks("range"), revision < 2117);
    EXPECT_EQ(lacks("fullrange"), revision >= 2117);
  }
  for (const corvalin::PresetTable& table : corvalin::preset_tables(corvalin::Encoder::x265)) {
    SCOPED_TRACE(std::string(table.build));
    EXPECT_EQ(std::count(table.lacks.begin(), table.lacks.end(), "output-depth"), 0);
  }
}

// Where the data has x264's history, the revisions whose program takes an
// option hold for every table; a span without an end is still taken.
TEST(PresetTable, ReadsTheRevisionsThatTakeAnOption) {
  const std::string data =
      "encoder x264\noption fullrange 316-2116\noption output-depth 2868-\n"
      "option twice 1-5,9-\noption none\noption bad x-3\noption words 1-2 3-4\n"
      "table 1795-2035\nbuild 2000\npresets medium\nmedium ref=3\n"
      "table 2036-3192\nbuild 3095\npresets medium\nmedium ref=3\n";
  const std::vector<corvalin::PresetTable> tables = corvalin::read_preset_tables(data, "");
  ASSERT_EQ(tables.size(), 2u);
  const long open = std::numeric_limits<long>::max();
  const std::vector<std::tuple<std::string_view, long, long>> expected{
      {"fullrange", 316, 2116}, {"output-depth", 2868, open}, {"twice", 1, 5}, {"twice", 9, open}};
  for (const corvalin::PresetTable& table : tables) {
    SCOPED_TRACE(std::string(table.build));
    std::vector<std::tuple<std::string_view, long, long>> read;
    for (const auto& option : table.option_revisions) {
      read.emplace_back(option.name, option.span.low, option.span.high);
    }
    EXPECT_EQ(read, expected);
  }
  // The built-in data's: x264.c's long options through its history.
  const auto& built_in = corvalin::preset_table(corvalin::Encoder::x264).option_revisions;
  const auto span_of = [&](std::string_view name) {
    const auto found = std::find_if(built_in.begin(), built_in.end(),
                                    [&](const auto& option) { return option.name == name; });
    return found == built_in.end() ? std::pair<long, long>{}
                                   : std::pair{found->span.low, found->span.high};
  };
  EXPECT_EQ(span_of("output-depth"), (std::pair{2868L, open}));
  EXPECT_EQ(span_of("output-csp"), (std::pair{2017L, open}));
  EXPECT_EQ(span_of("range"), (std::pair{2117L, open}));
  EXPECT_EQ(span_of("fullrange"), (std::pair{316L, 2116L}));
  EXPECT_TRUE(corvalin::preset_table(corvalin::Encoder::x265).option_revisions.empty());
}
