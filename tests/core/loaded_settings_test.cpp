// What a loaded value lists: the entries in either order, held to
// pane_entries over parse's items, the explanation by the listed indexes, and
// a listing given up from another thread.
#include "core/loaded_settings.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "core/pane_entries.hpp"
#include "core/parse.hpp"
#include "core/re_parse2.hpp"

using namespace std::string_literals;

namespace {

// Reads through entry_count and entry, and copies, so the result stays valid when the value is
// listed again in another order.
std::vector<std::string> listed(const corvalin::LoadedSettings& loaded) {
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < loaded.entry_count(); ++i) entries.emplace_back(loaded.entry(i));
  return entries;
}

// The reference result, made straight from re_parse2, parse and pane_entries without
// LoadedSettings. The entries are copied into strings because parsed ends with this function.
std::vector<std::string> expected(const std::string& pasted, bool sorted) {
  const corvalin::ParsedSettings parsed = corvalin::parse(corvalin::re_parse2(pasted));
  std::vector<std::string> entries;
  for (const std::string_view entry : corvalin::pane_entries(parsed.items, sorted)) {
    entries.emplace_back(entry);
  }
  return entries;
}

// Counts down, so the pasted order differs from the sorted one: many(3) gives "p3=0 p2=2 p1=1 ".
std::string many(int count) {
  std::string text;
  for (int i = count; i > 0; --i)
    text += "p" + std::to_string(i) + "=" + std::to_string(i % 3) + " ";
  return text;
}

}  // namespace

TEST(LoadedSettings, ListsInEitherOrderAsPaneEntriesDo) {
  const struct {
    const char* name;
    std::string pasted;
  } rows[] = {
      {"settings string", "x264 - core 164 - options: ref=3 Cabac=1 b=2 ref=3"},
      {"byte 0 and high bytes", "options: z=\xff a=1\0 b=\x80 B=2"s},
      {"many entries", many(5000)},
      {"empty", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    corvalin::LoadedSettings loaded = corvalin::load_paste(row.pasted);
    loaded.list_entries();
    EXPECT_EQ(listed(loaded), expected(row.pasted, false));
    loaded.set_sorted(true);
    // Once the entries are listed, set_sorted lists them again itself; no second list_entries is
    // needed.
    EXPECT_TRUE(loaded.listed());
    EXPECT_EQ(listed(loaded), expected(row.pasted, true));
    loaded.set_sorted(false);
    EXPECT_EQ(listed(loaded), expected(row.pasted, false));
  }
}

// The changed entries are named by their index in the order listed.
TEST(LoadedSettings, TheExplanationFollowsTheListedOrder) {
  corvalin::LoadedSettings loaded =
      corvalin::load_paste("x264 - core 164 - options: ref=6 cabac=1 deblock=1:0:0 threads=3");
  // Going back to false shows that the indexes follow the order both ways.
  for (const bool sorted : {false, true, false}) {
    SCOPED_TRACE(sorted);
    loaded.set_sorted(sorted);
    loaded.list_entries();
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(loaded.explanation().changed.empty());
    for (const corvalin::ChangedParameter& changed : loaded.explanation().changed) {
      // The paste has ref=6 in front of cabac=1 and sorting puts it behind, so an index kept from
      // the other order would name another entry.
      EXPECT_EQ(loaded.entry(changed.entry_index), "ref=6 ");
    }
  }
}

TEST(LoadedSettings, AListingIsGivenUpOnceItsStopIsSet) {
  const std::string pasted = many(100'000);
  std::atomic<bool> stop{true};
  // Loading without a stop runs to its end; only the listing below is given up.
  corvalin::LoadedSettings loaded = corvalin::load_paste(pasted);
  EXPECT_FALSE(loaded.list_entries(stop));
  EXPECT_FALSE(loaded.listed());
  // A listing given up leaves no partial entries behind.
  EXPECT_EQ(loaded.entry_count(), 0u);

  stop = false;
  EXPECT_TRUE(loaded.list_entries(stop));
  EXPECT_EQ(listed(loaded), expected(pasted, false));
  stop = true;
  EXPECT_FALSE(loaded.set_sorted(true, stop));
  // The new order is kept although its listing was given up, so the next list_entries gives the
  // sorted entries without another set_sorted.
  EXPECT_TRUE(loaded.sorted());
  EXPECT_FALSE(loaded.listed());
  stop = false;
  EXPECT_TRUE(loaded.list_entries(stop));
  EXPECT_EQ(listed(loaded), expected(pasted, true));
  EXPECT_TRUE(loaded.set_sorted(true, stop));  // no change, nothing to do
}

TEST(LoadedSettings, APasteIsGivenUpOnceItsStopIsSet) {
  const struct {
    const char* name;
    std::string pasted;
  } cases[] = {
      {"settings string", many(100'000)},
      {"one entry per line", "cabac=1\nref=3\n"},
      {"command line", "--preset slow --crf 18"},
      {"a few bytes", "a"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::atomic<bool> stop{true};
    // The stop is already set when loading begins, so even the one-byte paste has to look at it.
    // The result is then empty instead of a partly loaded value.
    EXPECT_FALSE(corvalin::load_paste(row.pasted, false, stop).has_value());
    stop = false;
    const std::optional<corvalin::LoadedSettings> loaded =
        corvalin::load_paste(row.pasted, true, stop);
    ASSERT_TRUE(loaded.has_value());
    // The overload with a stop must keep the same text as the plain one; the sorted flag changes
    // only the order of the entries.
    EXPECT_EQ(loaded->settings_text(), corvalin::load_paste(row.pasted).settings_text());
    EXPECT_TRUE(loaded->sorted());
  }
}
