/*
 * Checks re_parse2, which rewrites pasted settings of several shapes into one text that begins
 * with "start=1", and squeeze_spaces, which shortens runs of spaces. The main table follows a
 * paste on to the items parse reads from it and to the text load_paste gives, so a change of the
 * rewriting shows its effect on both. Further tests place separators on the borders of the pieces
 * between which the stop flag is read, and set that flag.
 */
#include "core/re_parse2.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/loaded_settings.hpp"
#include "core/parse.hpp"
#include "core/stop_check.hpp"

using Items = std::vector<std::string>;

// The rows show two ways of rewriting. Without "--" the separator " / " becomes a space. With a
// "--" anywhere, even inside a value, the text counts as a command line: spaces and separators
// become "=", and an option's start splits off a new item. So "--crf 18 --no-cabac" becomes
// "start=1 crf=18 no-cabac", and words in front of the first option hang on "start=1" by "=".
TEST(ReParse2, NormalisesEveryPastedShape) {
  const struct {
    const char* name;
    std::string pasted;
    std::string settings;
    // The eight bytes "start=1 " or "start=1=" belong to no item. Items end in a space, the last
    // one too, although the text has none there; an empty paste therefore gives one item that is a
    // lone space.
    Items items;
  } cases[] = {
      {"settings string",
       "x264 - core 1 - options: cabac=1 ref=3",
       "start=1 x264 - core 1 - options: cabac=1 ref=3",
       {"cabac=1 ", "ref=3 "}},
      {"bare parameters", "cabac=1 ref=3", "start=1 cabac=1 ref=3", {"cabac=1 ", "ref=3 "}},
      {"slash list",
       "cabac=1 / ref=3 / deblock=1:0:0",
       "start=1 cabac=1 ref=3 deblock=1:0:0",
       {"cabac=1 ", "ref=3 ", "deblock=1:0:0 "}},
      {"command line",
       "--preset slow --crf 18 --tune film",
       "start=1 preset=slow crf=18 tune=film",
       {"preset=slow ", "crf=18 ", "tune=film "}},
      {"switch without value",
       "--crf 18 --no-cabac --ref 3",
       "start=1 crf=18 no-cabac ref=3",
       {"crf=18 ", "no-cabac ", "ref=3 "}},
      {"white space at both ends",
       "\r\n  cabac=1  ref=3 \t",
       "start=1 cabac=1 ref=3",
       {"cabac=1 ", "ref=3 "}},
      {"empty", "", "start=1 ", {" "}},
      {"only spaces", "   ", "start=1 ", {" "}},
      {"double dash alone", "--", "start=1 ", {" "}},
      {"spaces around separator", "a  /  b", "start=1 a b", {"a ", "b "}},
      {"empty list entry", "a / / b", "start=1 a / b", {"a ", "/ ", "b "}},
      {"words around options",
       "x264 --crf 18 -o out.264 in.y4m",
       "start=1=x264 crf=18=-o=out.264=in.y4m",
       {"x264 ", "crf=18=-o=out.264=in.y4m "}},
      {"words before the first option", "a b --crf 18", "start=1=a=b crf=18", {"a=b ", "crf=18 "}},
      {"double dash inside a value",
       "cabac=1 / opts=a--b / ref=3",
       "start=1=cabac=1=opts=a--b=ref=3",
       {"cabac=1=opts=a--b=ref=3 "}},
      {"option behind a settings string",
       "x264 - core 1 - options: cabac=1 ref=3 --crf 18",
       "start=1=x264=-=core=1=-=options:=cabac=1=ref=3 crf=18",
       {"x264=-=core=1=-=options:=cabac=1=ref=3 ", "crf=18 "}},
      {"command line over two lines",
       "--crf 18\r\n--preset slow",
       "start=1 crf=18\r\n--preset=slow",
       {"crf=18\r\n--preset=slow "}},
      {"tab separates nothing", "cabac=1\tref=3", "start=1 cabac=1\tref=3", {"cabac=1\tref=3 "}},
      {"high bytes", "a=\xe9 b=\x80", "start=1 a=\xe9 b=\x80", {"a=\xe9 ", "b=\x80 "}},
      // The rows below are long enough for the 8-byte steps of the scans.
      {"separator at the start",
       "/ abcdefgh ijklmnop",
       "start=1 abcdefgh ijklmnop",
       {"abcdefgh ", "ijklmnop "}},
      {"run and separator across 8-byte steps",
       "abcdefg  / hijklmnopq",
       "start=1 abcdefg hijklmnopq",
       {"abcdefg ", "hijklmnopq "}},
      {"long command line",
       "--abcdef --gh ij --klmnopqrstu v:--w",
       "start=1 abcdef gh=ij klmnopqrstu=v w",
       {"abcdef ", "gh=ij ", "klmnopqrstu=v ", "w "}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string settings = corvalin::re_parse2(row.pasted);
    EXPECT_EQ(settings, row.settings);
    EXPECT_EQ(corvalin::parse(settings).items.strings(), row.items);
    // None of them is one entry per line: the paste load gives the same.
    EXPECT_EQ(corvalin::load_paste(row.pasted).settings_text(), row.settings);
  }
}

// The scans look at the stop flag between pieces of stop_check_bytes: a
// separator, a run of spaces or an option that straddles a border between two
// pieces is rewritten as anywhere else.
TEST(ReParse2, RewritesAcrossTheBordersOfItsPieces) {
  // Building the rows from the constant keeps them on the border when its size changes. It has to
  // be at least 13, or the smallest count below would wrap around.
  constexpr std::size_t piece = corvalin::stop_check_bytes;
  const auto a = [](std::size_t count) { return std::string(count, 'a'); };
  // With piece - 1 letters in front, the space of " / " is the first piece's last byte and the
  // slash the second's first. In the third row "x", piece - 3 letters and a space fill piece - 1
  // bytes, so "--" begins on the last one. In the fourth, "start=1 " and "--x " add 12 bytes to
  // the piece - 13 letters, which puts " --y" there too.
  const struct {
    const char* name;
    std::string pasted;
    std::string settings;
  } cases[] = {
      {"separator on the border", a(piece - 1) + " / b", "start=1 " + a(piece - 1) + " b"},
      {"run of spaces on the border", a(piece - 1) + "  b", "start=1 " + a(piece - 1) + " b"},
      // The only "--" of the text begins at a piece's last byte.
      {"double dash on the border", "x" + a(piece - 3) + " --y", "start=1=x" + a(piece - 3) + " y"},
      // The option's start " --" at the prefixed text's piece border.
      {"option start on the border", "--x " + a(piece - 13) + " --y z",
       "start=1 x=" + a(piece - 13) + " y=z"},
  };
  std::atomic<bool> stop{false};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::re_parse2(row.pasted), row.settings);
    // A flag that is given but stays clear must not change the result.
    EXPECT_EQ(corvalin::re_parse2(row.pasted, &stop), row.settings);
  }
}

// The flag is set before the call, and even so short a text must throw rather than come back
// rewritten.
TEST(ReParse2, ThrowsOnceItsStopIsSet) {
  const std::atomic<bool> stop{true};
  EXPECT_THROW((void)corvalin::re_parse2("cabac=1 ref=3", &stop), corvalin::StopRequested);
}

// Tabs, line ends and bytes 0 pass through unchanged, and a run at either end shrinks to one space
// instead of being trimmed.
TEST(ReParse2, SqueezeSpacesTouchesOnlyRunsOfSpaces) {
  EXPECT_EQ(corvalin::squeeze_spaces("a  b   c"), "a b c");
  EXPECT_EQ(corvalin::squeeze_spaces("  a  "), " a ");
  EXPECT_EQ(corvalin::squeeze_spaces("a\t\tb\r\n\r\n"), "a\t\tb\r\n\r\n");
  // The lengths are given because the literals begin with byte 0: four bytes go in, three come
  // out.
  EXPECT_EQ(corvalin::squeeze_spaces(std::string("\0  \0", 4)), std::string("\0 \0", 3));
  EXPECT_EQ(corvalin::squeeze_spaces(""), "");
}
