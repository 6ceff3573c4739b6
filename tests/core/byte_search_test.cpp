/*
 * Compares ByteFinder with std::string::find on 3000 generated texts, then pins down the empty
 * needle and the empty text.
 */
#include "core/byte_search.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

using corvalin::ByteFinder;

// std::string_view::find is the independent reference; random texts over a
// two-letter alphabet make periodic needles and near misses common.
TEST(ByteSearch, AgreesWithStringFindOnRandomTexts) {
  // The fixed seed gives the same texts on every run, so a failing round can be repeated.
  std::mt19937 random(20261215);
  auto make = [&](std::size_t size) {
    std::string s(size, 'a');
    for (char& c : s) c = "ab\0"[random() % 3];
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string text = make(random() % 40);
    const std::string needle = make(1 + random() % 5);
    // Reaches one past the end of the text, where the search must give npos.
    const std::size_t from = random() % (text.size() + 2);
    const std::size_t expected = from > text.size() ? std::string::npos : text.find(needle, from);
    ASSERT_EQ(ByteFinder(needle).find(text, from), expected)
        << "needle size " << needle.size() << " text size " << text.size() << " from " << from;
  }
}

TEST(ByteSearch, EmptyNeedleFindsNothing) {
  // Unlike std::string::find, which reports a match at the start position.
  EXPECT_EQ(ByteFinder("").find("abc"), ByteFinder::npos);
  EXPECT_EQ(ByteFinder("a").find(""), ByteFinder::npos);
}
