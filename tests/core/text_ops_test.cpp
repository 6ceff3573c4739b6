/*
 * Checks the byte-string helpers, which count positions from 1 and use 0 for "not found". They
 * work on bytes and not characters, so byte 0 and bytes from 0x80 on are ordinary content.
 * Arguments outside the text are answered with a clamped or unchanged result, and the tables fix
 * these edges helper by helper. Literals that contain a byte 0 need the s suffix, or the text
 * would end there.
 */
#include "core/text_ops.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;
using corvalin::TextPos;

// An empty needle gives 0, unlike std::string::find, which would report a match at the start. In
// "aaaab" the needle "aab" fails at 1 and 2 on its third byte and matches at 3, so a search that
// skips too far after a near miss is caught.
TEST(TextOps, FindGivesLeftmostOneBasedPositionOrZero) {
  const struct {
    const char* name;
    std::string needle;
    std::string text;
    TextPos expected;
  } cases[] = {
      {"equals sign", "=", "ref=3 ", 4},
      {"trailing space", " ", "ref=3 ", 6},
      {"absent", "=", "wpp ", 0},
      {"overlapping candidates", "aa", "aaa", 1},
      {"empty needle", "", "abc", 0},
      {"empty text", "a", "", 0},
      {"needle longer than text", "ab", "a", 0},
      {"byte 0 is ordinary", "\0b"s, "a\0\0b"s, 3},
      {"byte 0 in front of the marker", "options: ", "\0\0x options: a"s, 5},
      {"high bytes exact", "\x80 ", "a\xff\x80 ", 3},
      {"no case folding", "Options", "options", 0},
      {"periodic needle behind a near miss", "aab", "aaaab", 3},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::text_find(row.needle, row.text), row.expected);
  }
}

// A start below 1 is moved to 1 and the count is not shortened for it: start -3 with count 2 gives
// "ab", not an empty text. A count beyond the end is cut, so start 5 and count 6 in "ref=3 " give
// the two bytes that are left.
TEST(TextOps, MidAndLeftClampAtTheirEdges) {
  const struct {
    const char* name;
    std::string text;
    TextPos start;
    TextPos count;
    std::string expected;
  } cases[] = {
      {"count reaches end", "ref=3 ", 5, 6, "3 "},
      {"count exactly to end", "ref=3 ", 5, 5, "3 "},
      {"count 0", "ref=3", 5, 0, ""},
      {"count -1", "ref=3", 5, -1, ""},
      {"start 0 keeps count", "abc", 0, 2, "ab"},
      {"negative start keeps count", "abc", -3, 2, "ab"},
      {"start past end", "abc", 4, 1, ""},
      {"start two past end", "a=", 3, 5, ""},
      {"empty text", "", 1, 3, ""},
      {"byte 0 copied", "a\0b"s, 2, 2, "\0b"s},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::text_mid(row.text, row.start, row.count), row.expected);
  }
  EXPECT_EQ(corvalin::text_left("wpp ", 3), "wpp");
  EXPECT_EQ(corvalin::text_left(" ", 0), "");
  EXPECT_EQ(corvalin::text_left("wpp", -1), "");
  EXPECT_EQ(corvalin::text_left("ab", 7), "ab");
}

// A start of 0 leaves the text alone here, whereas text_mid moves it to 1. A count beyond the end
// is cut: start 2 and count 9 in "abc" leave "a".
TEST(TextOps, DeleteRemovesWithinBoundsOnly) {
  const struct {
    const char* name;
    std::string text;
    TextPos start;
    TextPos count;
    std::string expected;
  } cases[] = {
      {"last byte", "abc", 3, 1, "ab"},
      {"count beyond end", "abc", 2, 9, "a"},
      {"start 0", "abc", 0, 1, "abc"},
      {"start past end", "abc", 4, 1, "abc"},
      {"count 0", "abc", 1, 0, "abc"},
      {"empty text", "", 0, 1, ""},
      {"byte 0 removed like any byte", "a\0b"s, 2, 1, "ab"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // text_delete changes its argument in place and the row is const, so it works on a copy.
    std::string text = row.text;
    corvalin::text_delete(text, row.start, row.count);
    EXPECT_EQ(text, row.expected);
  }
}

// Bytes have to be compared as unsigned values. With a signed char, 0x80 and 0xFF would be
// negative, count as below 32 and be trimmed away. Byte 0 is trimmed at the ends like a space but
// kept inside the text.
TEST(TextOps, TrimRemovesBytesUpTo32Only) {
  const struct {
    const char* name;
    std::string text;
    std::string trimmed;
    std::string right_trimmed;
  } cases[] = {
      {"white space both ends", "\t  a b \r\n", "a b", "\t  a b"},
      {"only spaces", "   ", "", ""},
      {"byte 128 kept", "\x80 ", "\x80", "\x80"},
      {"byte 255 kept", " \xff", "\xff", " \xff"},
      {"byte 0 and controls removed",
       "\0\x1f"
       "a\0\x01"s,
       "a",
       "\0\x1f"
       "a"s},
      {"inside untouched", "a \0 b"s, "a \0 b"s, "a \0 b"s},
      {"empty", "", "", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::text_trim(row.text), row.trimmed);
    EXPECT_EQ(corvalin::text_trim_right(row.text), row.right_trimmed);
  }
}

// The search goes on behind the inserted text, so "ab" with "a" turned into "aa" gives "aab" and
// ends, although the new text contains the old one. In "aaa" the leftmost "aa" is taken and the
// single "a" left over stays, which gives "ba".
TEST(TextOps, ReplaceAllGoesLeftToRightWithoutOverlaps) {
  const struct {
    const char* name;
    std::string text;
    std::string old_text;
    std::string new_text;
    std::string expected;
  } cases[] = {
      {"list separator", "a / b / c", " / ", "   ", "a   b   c"},
      {"every space of a run", "x  y", " ", "=", "x==y"},
      {"option mark", "a --b", " --", ":--", "a:--b"},
      {"no overlap", "aaa", "aa", "b", "ba"},
      {"twice", "aaaa", "aa", "b", "bb"},
      {"inserted text not searched", "ab", "a", "aa", "aab"},
      {"empty new deletes", "a-b-c", "-", "", "abc"},
      {"empty text", "", "a", "b", ""},
      {"empty old replaces nothing", "abc", "", "x", "abc"},
      {"absent", "abc", "d", "x", "abc"},
      {"high bytes", "\x80\x81\x80", "\x80", "\xff", "\xff\x81\xff"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::text_replace_all(row.text, row.old_text, row.new_text), row.expected);
  }
}

TEST(TextOps, ByteAtGivesZeroOnePastTheEnd) {
  EXPECT_EQ(corvalin::text_byte_at("ab", 1), 'a');
  EXPECT_EQ(corvalin::text_byte_at("ab", 2), 'b');
  // Position 3 of a two-byte text may be read and gives byte 0, so a caller can look one byte
  // ahead without a length check. This alone does not tell the end from a real byte 0.
  EXPECT_EQ(corvalin::text_byte_at("ab", 3), '\0');
  EXPECT_EQ(corvalin::text_byte_at("", 1), '\0');
}

// The cut is behind the last backslash or colon, so a path that ends in a backslash has an empty
// name. A slash does not separate, which leaves a POSIX path whole.
TEST(TextOps, FileNamePartCutsAtBackslashOrColon) {
  const struct {
    const char* name;
    std::string path;
    std::string expected;
  } cases[] = {
      {"backslash", "C:\\clips\\a.265", "a.265"},
      {"drive colon", "C:a.265", "a.265"},
      {"slash is no separator", "clips/a.265", "clips/a.265"},
      {"ends in separator", "C:\\clips\\", ""},
      {"no separator", "a.264", "a.264"},
      {"posix path", "/home/u/a.264", "/home/u/a.264"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::file_name_part(row.path), row.expected);
  }
}

// The line end closes a line instead of standing between two, so the last line has one as well.
// That keeps a list with one empty line, "\r\n", apart from an empty list, "".
TEST(TextOps, LinesToTextEndsEveryLineInCrLf) {
  const std::vector<std::string_view> two = {"ref=3 ", "wpp "};
  EXPECT_EQ(corvalin::lines_to_text(two), "ref=3 \r\nwpp \r\n");
  const std::vector<std::string_view> empty_line = {""};
  EXPECT_EQ(corvalin::lines_to_text(empty_line), "\r\n");
  EXPECT_EQ(corvalin::lines_to_text({}), "");
}
