/*
 * Checks how x265 settings text is cut into entries and how entries written in two forms compare.
 * The first test sends each row down two routes, parse with pane_entries and a LoadedSettings read
 * in batches, as a list and sorted, and expects the same entries from both. The later tests give
 * entries to keyed_entry and compare_entries, first written by hand and then taken from two
 * fixtures. Entries travel as string_views, so whatever they were read from has to stay alive
 * until they are copied or compared.
 */
#include "core/version_forms.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/compare.hpp"
#include "core/loaded_settings.hpp"
#include "core/pane_entries.hpp"
#include "core/parse.hpp"

using namespace std::string_literals;

namespace {

// Takes at most one space off the end, so "a=1 " becomes "a=1", while an entry that ends in two
// spaces still fails its comparison. The copies own their text and can be sorted apart from the
// views.
std::vector<std::string> without_spaces(const std::vector<std::string_view>& entries) {
  std::vector<std::string> out;
  for (std::string_view entry : entries) {
    if (entry.ends_with(' ')) entry.remove_suffix(1);
    out.emplace_back(entry);
  }
  return out;
}

// A file that can't be opened gives an empty string and no error; the failure then shows only in
// the expectations of the test that asked for it. Binary mode keeps the line ends as they are
// stored.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(CORVALIN_FIXTURES) + "/explain/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// Both walks over the items (the parse result's and the loaded value's, sorted
// or not) cut the entries alike.
TEST(VersionForms, GluedParametersBecomeTheirOwnEntries) {
  // The entries stand in the order of the text. An scc, cll or label glued behind other text
  // starts a new entry: "format=0scc=0 no-sbrc" gives format=0, scc=0 and no-sbrc. The label keeps
  // right, and bottom after it, in its own entry; with bottom first it stands alone and both
  // become entries of their own. "format=0x-scc=1" stays whole, because the hyphen makes scc the
  // tail of a longer key.
  const struct {
    const char* name;
    // A std::string, because the last row holds a byte 0, at which a plain C string would end. In
    // the row of high bytes the literal is split after \xe9, or the c that follows would be read
    // as another digit of the escape.
    std::string text;
    std::vector<std::string> entries;
  } cases[] = {
      {"x265 3.5 to 4.2, scenecut-aware-qp off",
       "qp-adaptation-range=1.00 scenecut-aware-qp=0conformance-window-offsets right=0 bottom=0 "
       "decoder-max-rate=0",
       {"qp-adaptation-range=1.00", "scenecut-aware-qp=0",
        "conformance-window-offsets right=0 bottom=0", "decoder-max-rate=0"}},
      {"x265 3.4 switch in front",
       "no-scenecut-aware-qpconformance-window-offsets right=0 bottom=0",
       {"no-scenecut-aware-qp", "conformance-window-offsets right=0 bottom=0"}},
      {"x265 3.4 scenecut-aware-qp on",
       "scenecut-aware-qp scenecut-window=500 max-qp-delta=5conformance-window-offsets right=8 "
       "bottom=16 decoder-max-rate=0",
       {"scenecut-aware-qp", "scenecut-window=500", "max-qp-delta=5",
        "conformance-window-offsets right=8 bottom=16", "decoder-max-rate=0"}},
      {"x265 3.1 cll behind master-display",
       "master-display=G(13250,34500)B(7500,3000)R(34000,16000)WP(15635,16450)L(10000000,1)"
       "cll=1000,400 min-luma=0",
       {"master-display=G(13250,34500)B(7500,3000)R(34000,16000)WP(15635,16450)L(10000000,1)",
        "cll=1000,400", "min-luma=0"}},
      {"x265 3.1 cll behind display-window",
       "display-window=0cll=1000,400",
       {"display-window=0", "cll=1000,400"}},
      {"x265 4.0 SCC behind a value", "format=0scc=0 no-sbrc", {"format=0", "scc=0", "no-sbrc"}},
      {"x265 4.0 SCC behind a switch", "no-mcstfscc=1", {"no-mcstf", "scc=1"}},
      {"label last, without values",
       "a=1conformance-window-offsets",
       {"a=1", "conformance-window-offsets"}},
      {"label with right only",
       "conformance-window-offsets right=2 x=1",
       {"conformance-window-offsets right=2", "x=1"}},
      {"label with values in another order",
       "conformance-window-offsets bottom=0 right=0",
       {"conformance-window-offsets", "bottom=0", "right=0"}},
      {"x265 before 3.1 max-cll, one parameter",
       "display-window=0 max-cll=0,0 min-luma=0",
       {"display-window=0", "max-cll=0,0", "min-luma=0"}},
      {"a hyphenated key behind a value", "format=0x-scc=1", {"format=0x-scc=1"}},
      {"parameters that are not glued",
       "cll=1000,400 scc=1 zones=0,1,q=20 me=umh conformance-window-offsetsx",
       {"cll=1000,400", "scc=1", "zones=0,1,q=20", "me=umh", "conformance-window-offsetsx"}},
      {"high bytes in front",
       "\xff\x80\xe9"
       "conformance-window-offsets right=0",
       {"\xff\x80\xe9", "conformance-window-offsets right=0"}},
      {"byte 0 in the front part", "a\0bscc=1 c=2"s, {"a", "scc=1", "c=2"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string text = "x265 - options: " + row.text;
    // The parse result is a temporary that lives to the end of this statement, so the entries are
    // copied into strings within it.
    EXPECT_EQ(without_spaces(corvalin::pane_entries(corvalin::parse(text).items, false)),
              row.entries);
    corvalin::LoadedSettings loaded({corvalin::LoadedSource::Kind::paste, {}, {}}, text, false);
    std::vector<std::string_view> walked;
    // Read before list_entries is called, so the walk in batches is checked without the list.
    // Batches are joined in the order they come, which must be the order of the text.
    loaded.for_each_batch(
        [&](auto batch) { walked.insert(walked.end(), batch.begin(), batch.end()); });
    EXPECT_EQ(without_spaces(walked), row.entries);
    loaded.list_entries();
    EXPECT_EQ(without_spaces(loaded.entries()), row.entries);
    loaded.set_sorted(true);
    std::vector<std::string> sorted = without_spaces(loaded.entries());
    std::vector<std::string> expected = row.entries;
    // Both sides are put in plain byte order, so this checks that sorting neither loses nor cuts
    // an entry differently. It says nothing about the order in which the loaded value lists them.
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
  }
}

// The key ends at the label's space and not at the first "=", which would give
// "conformance-window-offsets right". The space at the end of the entry is not part of the value.
TEST(VersionForms, TheJoinedEntryIsKeyedByItsLabel) {
  const auto keyed = corvalin::keyed_entry("conformance-window-offsets right=0 bottom=8 ");
  ASSERT_TRUE(keyed);
  EXPECT_EQ(keyed->key, "conformance-window-offsets");
  EXPECT_EQ(keyed->value, "right=0 bottom=8");
}

// A bare switch counts as 1 and its "no-" form as 0, so "scenecut-aware-qp" equals
// "scenecut-aware-qp=1" but is changed against "=2". An old name pairs with its new one before the
// values are compared: "hdr-opt" against "no-hdr10-opt" is one key, on and then off.
TEST(VersionForms, KeysWrittenInTwoVersionsFormsMatch) {
  const struct {
    const char* name;
    std::string a, b;
    corvalin::CompareStatus status;
  } cases[] = {
      {"x265 3.5 number against 3.6 switch", "hist-scenecut=0", "no-hist-scenecut",
       corvalin::CompareStatus::same},
      {"x265 3.6 number against 3.5 switch", "temporal-layers=0", "no-temporal-layers",
       corvalin::CompareStatus::same},
      {"switch on against one", "scenecut-aware-qp", "scenecut-aware-qp=1",
       corvalin::CompareStatus::same},
      {"switch on against another number", "scenecut-aware-qp", "scenecut-aware-qp=2",
       corvalin::CompareStatus::changed},
      {"switch off against one", "no-hist-scenecut", "hist-scenecut=1",
       corvalin::CompareStatus::changed},
      {"renamed before x265 3.3", "no-hdr", "no-hdr10", corvalin::CompareStatus::same},
      {"renamed and changed", "hdr-opt", "no-hdr10-opt", corvalin::CompareStatus::changed},
      {"renamed before x265 3.1", "max-cll=1000,400", "cll=1000,400",
       corvalin::CompareStatus::same},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::vector<std::string_view> a{row.a}, b{row.b};
    const auto rows = corvalin::compare_entries(a, b);
    // A single row shows that the two spellings were taken for one key. The assertion also guards
    // rows[0] below.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, row.status);
  }
}

// The same preset from two x265 versions differs only in the keys one of them
// lacks.
TEST(VersionForms, TwoX265VersionsOfOnePresetDifferOnlyInTheirOwnKeys) {
  // Kept in a variable until the end of the test, since the entries gathered below are views and
  // not copies.
  const corvalin::LoadedSettings loaded[] = {corvalin::load_paste(fixture("x265-3.5-medium.txt")),
                                             corvalin::load_paste(fixture("x265-3.6-medium.txt"))};
  std::vector<std::string_view> entries[2];
  for (int i = 0; i < 2; ++i) {
    loaded[i].for_each_batch(
        [&](auto batch) { entries[i].insert(entries[i].end(), batch.begin(), batch.end()); });
  }
  std::vector<std::string> differing;
  for (const auto& row : corvalin::compare_entries(entries[0], entries[1])) {
    if (row.status == corvalin::CompareStatus::same) continue;
    // A changed row would mean that a key found in both files came out with two values, for
    // instance a switch and a number not recognised as equal. The key is printed because the list
    // below can't tell changed from lacking.
    EXPECT_NE(row.status, corvalin::CompareStatus::changed) << row.key;
    differing.emplace_back(row.key);
  }
  // The vectors are compared in order, so this also fixes the order in which compare_entries
  // returns its rows.
  EXPECT_EQ(differing, (std::vector<std::string>{"hist-threshold", "eob", "eos", "mcstf", "sbrc"}));
}
