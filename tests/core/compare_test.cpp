/*
 * Checks how entries are split into key and value, paired between two lists and lined up over
 * many. The tables hold owned strings, which become string views just before the call, and
 * describe turns the resulting rows into one short string to compare. Pairing goes by key and by
 * occurrence, so position in the other list does not matter. The last test reduces such rows to a
 * yes or no answer.
 */
#include "core/compare.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Rows in a short form to read in a table: "key:status:a|b", a missing side "-".
std::string describe(const std::vector<corvalin::CompareRow>& rows) {
  // Indexed by the numeric value of the row's status, so the order here must match the enum's.
  static const char* const names[] = {"same", "changed", "only_a", "only_b"};
  std::string out;
  for (const auto& row : rows) {
    if (!out.empty()) out += ' ';
    out += std::string(row.key) + ":" + names[static_cast<int>(row.status)] + ":";
    out += row.a ? std::string(row.a->value) : "-";
    out += "|";
    out += row.b ? std::string(row.b->value) : "-";
  }
  return out;
}

// The views point into the given strings, so the argument must outlive the result; the callers
// pass named vectors or table rows, not temporaries.
std::vector<std::string_view> views(const std::vector<std::string>& entries) {
  return {entries.begin(), entries.end()};
}

}  // namespace

// An entry ends at byte 0 and loses its trailing spaces, while inner spaces stay: "a=x y  " gives
// the value "x y". The first equals sign splits it. Without one the entry is a switch with the
// value yes, or no after a no- prefix. The prefix is left alone in "no-x=1" and in a bare "no-".
TEST(Compare, KeyedEntrySplitsKeyAndValue) {
  const struct {
    const char* name;
    std::string entry;
    // False means keyed_entry gives no result; the three strings after it are then not compared.
    bool takes_part;
    std::string key, value, written;
  } cases[] = {
      {"key and value", "ref=3 ", true, "ref", "3", "ref=3"},
      {"value with colons", "deblock=1:0:0 ", true, "deblock", "1:0:0", "deblock=1:0:0"},
      {"value holding equals", "zones=0,1,q=20 ", true, "zones", "0,1,q=20", "zones=0,1,q=20"},
      {"value holding spaces", "a=x y  ", true, "a", "x y", "a=x y"},
      {"empty value", "crf=", true, "crf", "", "crf="},
      {"empty key", "=5", true, "", "5", "=5"},
      {"switch", "wpp ", true, "wpp", "yes", "wpp"},
      {"negated switch", "no-wpp ", true, "wpp", "no", "no-wpp"},
      {"negation alone", "no- ", true, "no-", "yes", "no-"},
      {"negation with equals is a key", "no-x=1", true, "no-x", "1", "no-x=1"},
      {"cut at byte 0", "ref=3\0=9 "s, true, "ref", "3", "ref=3"},
      {"high bytes", "\xe9\x80=\xff\x80 ", true, "\xe9\x80", "\xff\x80", "\xe9\x80=\xff\x80"},
      {"empty entry", "", false, "", "", ""},
      {"only spaces", "   ", false, "", "", ""},
      {"byte 0 first", "\0ref=3"s, false, "", "", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const auto keyed = corvalin::keyed_entry(row.entry);
    ASSERT_EQ(keyed.has_value(), row.takes_part);
    // An entry that takes no part has nothing to dereference.
    if (!keyed) continue;
    EXPECT_EQ(keyed->key, row.key);
    EXPECT_EQ(keyed->value, row.value);
    EXPECT_EQ(keyed->written, row.written);
  }
}

// Rows follow a's order, then come b's unpaired entries in b's order. A repeated key pairs first
// with first and second with second: ref=1, ref=2 against ref=1, ref=3 gives one same row and one
// changed row. A surplus repeat stays one-sided and keeps its place in its own list.
TEST(Compare, RowsInAsOrderThenBsExtras) {
  const struct {
    const char* name;
    std::vector<std::string> a, b;
    std::string rows;
  } cases[] = {
      {"identical", {"ref=3 ", "wpp "}, {"ref=3 ", "wpp "}, "ref:same:3|3 wpp:same:yes|yes"},
      {"changed value", {"ref=3 "}, {"ref=5 "}, "ref:changed:3|5"},
      {"switch against its no- form", {"no-wpp "}, {"wpp "}, "wpp:changed:no|yes"},
      {"switch against a value", {"wpp "}, {"wpp=0 "}, "wpp:changed:yes|0"},
      {"only in a and only in b",
       {"a=1 ", "b=2 "},
       {"c=3 ", "b=2 "},
       "a:only_a:1|- b:same:2|2 c:only_b:-|3"},
      {"b's extras in b's order",
       {"x=1 "},
       {"z=1 ", "x=1 ", "y=1 "},
       "x:same:1|1 z:only_b:-|1 y:only_b:-|1"},
      {"other order in b", {"a=1 ", "b=2 "}, {"b=2 ", "a=1 "}, "a:same:1|1 b:same:2|2"},
      {"repeated keys paired in order",
       {"ref=1 ", "ref=2 "},
       {"ref=1 ", "ref=3 "},
       "ref:same:1|1 ref:changed:2|3"},
      {"more repeats in b", {"ref=1 "}, {"ref=1 ", "ref=2 "}, "ref:same:1|1 ref:only_b:-|2"},
      {"more repeats in a",
       {"ref=1 ", "x=0 ", "ref=2 "},
       {"ref=1 "},
       "ref:same:1|1 x:only_a:0|- ref:only_a:2|-"},
      {"empty entries take no part", {"", "  ", "a=1 ", " "}, {"a=1 ", ""}, "a:same:1|1"},
      {"trailing spaces do not count", {"a=1   "}, {"a=1"}, "a:same:1|1"},
      {"byte 0 ends the entry", {"a=1\0x "s}, {"a=1\0y "s}, "a:same:1|1"},
      {"high bytes compared as bytes", {"\xe9=\x80 "}, {"\xe9=\x81 "}, "\xe9:changed:\x80|\x81"},
      {"keys are case-sensitive", {"Ref=1 "}, {"ref=1 "}, "Ref:only_a:1|- ref:only_b:-|1"},
      {"a empty", {}, {"a=1 ", "wpp "}, "a:only_b:-|1 wpp:only_b:-|yes"},
      {"b empty", {"no-wpp "}, {}, "wpp:only_a:no|-"},
      {"both empty", {}, {}, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const auto a = views(row.a);
    const auto b = views(row.b);
    const auto rows = corvalin::compare_entries(a, b);
    EXPECT_EQ(describe(rows), row.rows);
  }
}

// Keys get rows in order of first appearance, source by source. The second source adds crf; in the
// third, ref=3 joins row 0, but ref=4 is a second occurrence and opens a new ref row at the end.
TEST(Compare, LineUpManySources) {
  const std::vector<std::string> first = {"ref=3 ", "no-wpp ", "bframes=3 "};
  const std::vector<std::string> second = {"ref=5 ", "crf=20 "};
  const std::vector<std::string> third = {"crf=18 ", "ref=3 ", "ref=4 ", "wpp "};
  const auto v1 = views(first);
  const auto v2 = views(second);
  const auto v3 = views(third);
  const std::span<const std::string_view> sources[] = {v1, v2, v3};
  const corvalin::LinedUp lined = corvalin::line_up(sources);
  // Fatal on a mismatch, because the loop below reads three columns.
  ASSERT_EQ(lined.sources, 3u);
  const std::vector<std::string_view> keys = {"ref", "wpp", "bframes", "crf", "ref"};
  EXPECT_EQ(lined.keys, keys);
  // One group per key and one value per source; nullptr stands for a source without that entry.
  const char* const values[][3] = {
      {"3", "5", "3"},       {"no", nullptr, "yes"},  {"3", nullptr, nullptr},
      {nullptr, "20", "18"}, {nullptr, nullptr, "4"},
  };
  for (std::size_t r = 0; r < keys.size(); ++r) {
    for (std::size_t s = 0; s < 3; ++s) {
      SCOPED_TRACE("row " + std::to_string(r) + " source " + std::to_string(s));
      const auto& cell = lined.cell(r, s);
      // Stops at a mismatch, so a filled cell below is never compared with a null pointer.
      ASSERT_EQ(cell.has_value(), values[r][s] != nullptr);
      if (cell) {
        EXPECT_EQ(cell->value, values[r][s]);
      }
    }
  }
}

// Order alone is no difference, and neither are two empty lists. A missing entry counts from
// either side, hence the shorter list is tried as a and as b.
TEST(Compare, AnyDifference) {
  const std::vector<std::string_view> a = {"ref=3 ", "wpp "};
  const std::vector<std::string_view> reordered = {"wpp ", "ref=3 "};
  const std::vector<std::string_view> negated = {"ref=3 ", "no-wpp "};
  const std::vector<std::string_view> shorter = {"ref=3 "};
  EXPECT_FALSE(corvalin::any_difference(corvalin::compare_entries(a, a)));
  EXPECT_FALSE(corvalin::any_difference(corvalin::compare_entries(a, reordered)));
  EXPECT_FALSE(corvalin::any_difference(corvalin::compare_entries({}, {})));
  EXPECT_TRUE(corvalin::any_difference(corvalin::compare_entries(a, negated)));
  EXPECT_TRUE(corvalin::any_difference(corvalin::compare_entries(a, shorter)));
  EXPECT_TRUE(corvalin::any_difference(corvalin::compare_entries(shorter, a)));
}
