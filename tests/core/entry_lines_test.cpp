/*
 * Checks entry_lines_settings, which turns pasted text with one entry to a line, or a key and a
 * value cell to a row, into one settings text that starts with start=1. Text of another shape
 * gives nullopt. A table covers the accepted and refused shapes, and a second test covers the stop
 * flag, which ends the work by throwing StopRequested.
 */
#include "core/entry_lines.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>

#include "core/stop_check.hpp"

namespace {

using namespace std::string_literals;

TEST(EntryLines, EachLineIsOneEntry) {
  // In CR LF text the space at a line's end matters. When scenecut-aware-qp=0 lacks it and later
  // lines have it, the next line is joined on directly; when no line has one, as in cabac=1,
  // ref=3, me=hex, each stays an entry of its own.
  const struct {
    const char* name;
    // In rows, the TAB becomes "=", an empty second cell leaves the bare key, and a leading
    // apostrophe is dropped from either cell: '@x and '=1 give @x==1.
    std::string pasted;
    // nullopt means the text is not one entry per line. Expected texts with a byte 0 need the s
    // suffix, or they would be cut there.
    std::optional<std::string> settings;
  } cases[] = {
      {"lines, LF", "cabac=1\nref=3\n", "start=1 cabac=1 ref=3"},
      {"lines unescaped", "a=1\\tb\nc=\\x00\\\\\n", "start=1 a=1\tb c=\0\\"s},
      {"lines that do not unescape stay as they are", "a=C:\\x\nb=2\n", "start=1 a=C:\\x b=2"},
      {"text copy, CR LF, trailing spaces", "cabac=1 \r\nref=3 \r\n", "start=1 cabac=1 ref=3"},
      {"text copy keeps backslashes", "a=\\n \r\nb=2 \r\n", "start=1 a=\\n b=2"},
      {"text copy's last entry without its space ends at a byte 0", "a=1 \r\nref=3\r\n",
       "start=1 a=1 ref=3\0"s},
      {"x265's glued entry joins the one in front again",
       "scenecut-aware-qp=0\r\nconformance-window-offsets right=0 bottom=0 \r\nb=1 \r\n",
       "start=1 scenecut-aware-qp=0conformance-window-offsets right=0 bottom=0 b=1"},
      {"hand-typed lines without spaces are not glued", "cabac=1\r\nref=3\r\nme=hex\r\n",
       "start=1 cabac=1 ref=3 me=hex\0"s},
      {"excel rows, CR", "ref\t3 \rwpp\t \r", "start=1 ref=3 wpp"},
      {"excel rows, CR LF", "ref\t3 \r\nwpp\t \r\n", "start=1 ref=3 wpp"},
      {"excel cells unguarded", "'@x\t'=1 \rchroma_qp_offset\t-2 \r",
       "start=1 @x==1 chroma_qp_offset=-2"},
      {"excel row of a joined entry", "conformance-window-offsets right\t0 bottom=0 \ra\t1 \r",
       "start=1 conformance-window-offsets right=0 bottom=0 a=1"},
      {"empty lines and lone spaces are skipped", "\n\na=1\n \n\nb=2\n\n", "start=1 a=1 b=2"},
      {"high bytes and DEL", "\xe9=\xff\n\x7f=1\n", "start=1 \xe9=\xff \x7f=1"},
      {"one line with its line end", "cabac=1\n", "start=1 cabac=1"},
      {"one excel row with its CR", "bitrate\t16 \r", "start=1 bitrate=16"},
      {"one line without a line end is not the shape", "cabac=1\tref=3", std::nullopt},
      {"a line end only in front is not the shape", "\r\ncabac=1\tref=3", std::nullopt},
      {"a line holding a space", "cabac=1 ref=3\nme=hex", std::nullopt},
      {"a settings string over two lines", "x264 - options: cabac=1\nref=3", std::nullopt},
      {"a slash list over two lines", "cabac=1 / ref=3\nme=hex", std::nullopt},
      {"options over two lines", "--crf=18\n--preset=slow", std::nullopt},
      {"a command line over two lines", "--crf 18\r\n--preset slow", std::nullopt},
      {"leading spaces", "  a=1\nb=2", std::nullopt},
      {"excel rows mixed with lines", "ref\t3 \rwpp\r", std::nullopt},
      {"a row of two TABs", "a\t1\t2\rb\t3\r", std::nullopt},
      {"no text", "", std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::entry_lines_settings(row.pasted), row.settings);
  }
}

}  // namespace

// The search for line ends and the walk over the lines look at the stop flag
// every stop_check_bytes; a line end behind the first piece is found all
// the same.
TEST(EntryLines, LooksAtItsStopFlagAsItGoes) {
  // Five bytes longer than one piece, so the line end added below lies in the second piece.
  const std::string long_line(corvalin::stop_check_bytes + 5, 'a');
  std::atomic<bool> stop{false};
  // Compared, not printed: a failure would print the long line.
  EXPECT_TRUE(corvalin::entry_lines_settings(long_line + "\n", &stop) == "start=1 " + long_line);
  EXPECT_TRUE(corvalin::entry_lines_settings(long_line, &stop) == std::nullopt);
  stop = true;
  EXPECT_THROW((void)corvalin::entry_lines_settings(long_line + "\n", &stop),
               corvalin::StopRequested);
  // A flag already set stops even a text far shorter than one piece.
  EXPECT_THROW((void)corvalin::entry_lines_settings("ref=3\n", &stop), corvalin::StopRequested);
}
