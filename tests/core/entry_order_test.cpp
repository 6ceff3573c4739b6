#include "core/entry_order.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(EntryOrder, FoldsAsciiLettersOnlyAndKeepsEqualEntriesInOrder) {
  const std::string upper_b = "B=1 ";
  const std::string lower_b = "b=1 ";
  std::vector<std::string_view> entries = {"ref=3 ", upper_b, "\xe9=1 ", "aq=1 ", lower_b,
                                           "Aq=2 ",  "_x ",   "a ",      "1 "};
  corvalin::sort_entries(entries);
  const std::vector<std::string_view> expected = {"1 ",   "_x ",  "a ",     "aq=1 ",  "Aq=2 ",
                                                  "B=1 ", "b=1 ", "ref=3 ", "\xe9=1 "};
  EXPECT_EQ(entries, expected);
  // Stability: the two b entries keep the order they came in.
  EXPECT_EQ(entries[5].data(), upper_b.data());
}

TEST(EntryOrder, PrefixGoesFirst) {
  EXPECT_TRUE(corvalin::entry_less("ref", "ref=3"));
  EXPECT_FALSE(corvalin::entry_less("ref=3", "ref"));
  EXPECT_FALSE(corvalin::entry_less("REF", "ref"));
  EXPECT_FALSE(corvalin::entry_less("ref", "REF"));
}

// Only A to Z fold: an upper-case Latin-1 letter sorts as its own byte, in
// front of its lower-case partner 0x20 above it ("\xc9" before "\xe9").
TEST(EntryOrder, LeavesLatin1LettersUnfolded) {
  for (int upper = 0xC0; upper <= 0xDE; ++upper) {
    if (upper == 0xD7) continue;  // the multiplication sign has no partner
    const std::string big(1, static_cast<char>(upper));
    const std::string small(1, static_cast<char>(upper + 0x20));
    SCOPED_TRACE(upper);
    EXPECT_TRUE(corvalin::entry_less(big + "=1", small + "=1"));
    EXPECT_FALSE(corvalin::entry_less(small + "=1", big + "=1"));
  }
}
