/*
 * Checks entry_key_value, which splits an entry at its first equals sign and otherwise reads it as
 * a switch. Trailing spaces are dropped, but byte 0 is kept as data.
 */
#include "core/entry_key_value.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

TEST(EntryKeyValue, SplitsAtTheFirstEqualsOrReadsASwitch) {
  const struct {
    const char* name;
    std::string entry;
    std::string key;
    // For a switch this is the entry as written: "no-sao " gives the key sao and the value no-sao.
    // A bare no- leaves an empty key.
    std::string value;
    bool is_switch;
  } cases[] = {
      {"key and value", "ref=3", "ref", "3", false},
      {"pane entry's trailing space", "ref=3 ", "ref", "3", false},
      {"second equals belongs to the value", "zones=0,10,q=20", "zones", "0,10,q=20", false},
      {"empty value", "qpmin=", "qpmin", "", false},
      {"empty key", "=5", "", "5", false},
      {"switch on", "wpp", "wpp", "wpp", true},
      {"switch off", "no-sao ", "sao", "no-sao", true},
      {"no- alone", "no-", "", "no-", true},
      {"empty entry", "", "", "", true},
      {"byte 0 and high bytes", "a\0=\x80\xff"s, "a\0"s, "\x80\xff", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const corvalin::EntryKeyValue split = corvalin::entry_key_value(row.entry);
    EXPECT_EQ(split.key, row.key);
    EXPECT_EQ(split.value, row.value);
    EXPECT_EQ(split.is_switch, row.is_switch);
  }
}
