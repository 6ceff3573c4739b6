#include <gtest/gtest.h>

#include <string>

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
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const auto split = corvalin::preset_parameter(row.entry);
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
