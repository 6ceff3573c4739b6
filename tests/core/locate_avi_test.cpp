// The locating reader in AVI: chunks that lie about their sizes or nest in
// themselves.
#include <gtest/gtest.h>

#include <string>

#include "locate_support.hpp"

using namespace std::string_literals;

using namespace locate_test;

TEST(LocateAvi, HostileChunksFindNothingAndStayBounded) {
  expect_nothing_and_bounded({
      {"avi with sizes past the end",
       "RIFF\xff\xff\xff\xff"
       "AVI "
       "LIST\xff\xff\xff\xff"
       "movi"
       "00dc\xff\xff\xff\xff"s},
      {"avi list nested in itself",
       "RIFF\0\0\0\0"
       "AVI "
       "LIST\x04\0\0\0"
       "movi"
       "LIST\x04\0\0\0"
       "rec "s},
  });
}

TEST(LocateAvi, EveryTruncationOfARealFileGivesAPrefixOfItsText) {
  expect_truncations_give_prefixes({"x265-hdr10.avi"});
}
