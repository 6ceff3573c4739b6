/*
 * Runs small entry lists through compare_entries and line_up and checks the exact bytes of the
 * texts made from them: diff lines, TAB-separated rows for two sources, and a table with a column
 * per source. The early tests compare whole strings, so row order, CR LF ends and empty cells are
 * all pinned. The last one puts each of the 256 byte values into a value, and all but two into a
 * key as well, splits the texts at their separators and unescapes the pieces, so escaping must
 * neither break a line or cell nor lose a byte.
 */
#include "core/compare_exports.hpp"

#include <gtest/gtest.h>

#include "core/line_escape.hpp"

#include <algorithm>
#include <string>
#include <vector>

using namespace std::string_literals;
using namespace std::string_view_literals;

TEST(CompareExports, DiffAndExcelOfOneComparison) {
  // Only the first "=" splits an entry: zones=0,1,q=20 has the key zones and the value 0,1,q=20. A
  // bare wpp and a no-wpp share the key wpp, with the values yes and no.
  const std::vector<std::string_view> a = {"ref=3 ", "no-wpp ", "crf=20 ", "zones=0,1,q=20 ",
                                           "\xe9=\x80 "};
  const std::vector<std::string_view> b = {"ref=5 ", "crf=20 ", "wpp ", "bframes=3 ", "\xe9=\xff "};
  // Rows follow the order of a, each with its partner from b wherever that stands there; keys only
  // b has come last, as bframes does. One result serves both cases, since the choice of rows is
  // made when the text is written.
  const auto rows = corvalin::compare_entries(a, b);
  const struct {
    const char* name;
    corvalin::RowsShown shown;
    std::string diff;
    std::string excel;
  } cases[] = {
      {"differences", corvalin::RowsShown::differences,
       "-ref=3\n+ref=5\n-no-wpp\n+wpp\n-zones=0,1,q=20\n-\xe9=\x80\n+\xe9=\xff\n+bframes=3\n",
       "parameter\ta.mkv\tb.265\r\nref\t3\t5\r\nwpp\tno\tyes\r\nzones\t0,1,q=20\t\r\n"
       "\xe9\t\x80\t\xff\r\nbframes\t\t3\r\n"},
      {"all", corvalin::RowsShown::all,
       "-ref=3\n+ref=5\n-no-wpp\n+wpp\n crf=20\n-zones=0,1,q=20\n-\xe9=\x80\n+\xe9=\xff\n"
       "+bframes=3\n",
       "parameter\ta.mkv\tb.265\r\nref\t3\t5\r\nwpp\tno\tyes\r\ncrf\t20\t20\r\n"
       "zones\t0,1,q=20\t\r\n\xe9\t\x80\t\xff\r\nbframes\t\t3\r\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::compare_as_diff(rows, row.shown), row.diff);
    // Plain values: the window's bytes and corvalin-cli's escaped cells agree.
    for (const auto cells : {corvalin::CellBytes::exact, corvalin::CellBytes::escaped}) {
      EXPECT_EQ(corvalin::compare_as_excel(rows, "a.mkv", "b.265", row.shown, cells), row.excel);
    }
  }
}

TEST(CompareExports, IdenticalListsGiveNoDiffLinesButAHeader) {
  const std::vector<std::string_view> a = {"ref=3 ", "wpp "};
  const auto rows = corvalin::compare_entries(a, a);
  // The diff text has no header, so equal lists leave it empty; the Excel text still names its
  // columns.
  EXPECT_EQ(corvalin::compare_as_diff(rows, corvalin::RowsShown::differences), "");
  EXPECT_EQ(corvalin::compare_as_diff(rows, corvalin::RowsShown::all), " ref=3\n wpp\n");
  EXPECT_EQ(corvalin::compare_as_excel(rows, "-", "b", corvalin::RowsShown::differences,
                                       corvalin::CellBytes::exact),
            "parameter\t-\tb\r\n");
}

TEST(CompareExports, TableHasOneColumnPerSourceAndEmptyCells) {
  const std::vector<std::string_view> first = {"ref=3 ", "no-wpp "};
  // The sv suffix keeps the byte 0 and the space behind it in the view; a plain literal would stop
  // at the byte 0. The entry ends there, so its cell is 3, as in the first list.
  const std::vector<std::string_view> second = {"crf=20 ", "ref=3\0 "sv};
  // A source without entries still gets its column, hence the TAB in front of each row's CR LF.
  const std::vector<std::string_view> none = {};
  const std::span<const std::string_view> sources[] = {first, second, none};
  const std::vector<std::string_view> names = {"a.264", "b.265", "c.mkv"};
  EXPECT_EQ(corvalin::lined_up_as_table(corvalin::line_up(sources), names),
            "parameter\ta.264\tb.265\tc.mkv\r\n"
            "ref\t3\t3\t\r\n"
            "wpp\tno\t\t\r\n"
            "crf\t\t20\t\r\n");
  EXPECT_EQ(corvalin::lined_up_as_table(corvalin::line_up({}), {}), "parameter\r\n");
}

namespace {

// Keeps empty pieces, also the one behind a closing separator: "a\nb\n" gives "a", "b" and "". The
// separator must not be empty, or at would never advance.
std::vector<std::string> split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find(separator, at);
    // At the last piece end is npos, and substr cuts the huge count down to what is left.
    pieces.emplace_back(text.substr(at, end - at));
    if (end == std::string_view::npos) return pieces;
    at = end + separator.size();
  }
}

}  // namespace

TEST(CompareExports, NoByteOfAValueLeavesItsLineOrCellAndEachComesBack) {
  // A key and a value around every byte; byte 0 ends an entry as written and
  // "=" ends a key, so these go in the value only.
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const std::string odd(1, static_cast<char>(byte));
    const std::string key = byte == 0 || byte == '=' ? "ky" : "k" + odd + "y";
    // The value closes with a backslash and an n, two characters that must come back as such and
    // not as a LF.
    const std::string value = "a=1\r\nb=2 c=3\td=4" + odd + "\\n";
    const std::string entry = key + "=" + value + " ";
    const std::string other = key + "=x ";
    const std::vector<std::string_view> a = {entry};
    const std::vector<std::string_view> b = {other};
    const auto rows = corvalin::compare_entries(a, b);
    // The entry as a diff line carries it: up to its byte 0, or without its closing space. find
    // gives npos when there is no byte 0, so min then picks the size less one.
    const std::string written = entry.substr(0, std::min(entry.find('\0'), entry.size() - 1));
    const std::string shown_value = value.substr(0, value.find('\0'));

    const auto lines = split(corvalin::compare_as_diff(rows, corvalin::RowsShown::all), "\n");
    ASSERT_EQ(lines.size(), 3u);  // "-", "+", and nothing after the last LF
    EXPECT_EQ(corvalin::unescaped(lines[0].substr(1)), written);
    EXPECT_EQ(corvalin::unescaped(lines[1].substr(1)), key + "=x");

    const std::vector<std::string_view> names = {"a\tb", "c\\d"};
    const std::span<const std::string_view> sources[] = {a, b};
    // With two sources both writers give three columns, so one loop checks both. The Excel text
    // needs the escaped cells here: exact ones would let the value's own TAB start a new cell.
    const std::string texts[] = {
        corvalin::compare_as_excel(rows, names[0], names[1], corvalin::RowsShown::all,
                                   corvalin::CellBytes::escaped),
        corvalin::lined_up_as_table(corvalin::line_up(sources), names)};
    for (const std::string& text : texts) {
      const auto table_rows = split(text, "\r\n");
      ASSERT_FALSE(table_rows.empty());
      EXPECT_EQ(table_rows.back(), "");
      // The piece behind the last CR LF is empty and no row, so the loop stops in front of it.
      for (std::size_t r = 0; r + 1 < table_rows.size(); ++r) {
        const auto cells = split(table_rows[r], "\t");
        ASSERT_EQ(cells.size(), 3u) << table_rows[r];
        for (const std::string& cell : cells) EXPECT_TRUE(corvalin::unescaped(cell)) << cell;
      }
      const auto head = split(table_rows[0], "\t");
      EXPECT_EQ(corvalin::unescaped(head[1]), "a\tb");
      EXPECT_EQ(corvalin::unescaped(head[2]), "c\\d");
      ASSERT_GE(table_rows.size(), 3u);
      const auto cells = split(table_rows[1], "\t");
      EXPECT_EQ(corvalin::unescaped(cells[0]), key);
      EXPECT_EQ(corvalin::unescaped(cells[1]), shown_value);
      EXPECT_EQ(corvalin::unescaped(cells[2]), "x");
    }
  }
}
