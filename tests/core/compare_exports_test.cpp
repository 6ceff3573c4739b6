/*
 * Checks the text exports built on the comparison: a diff, a two-source table and a table for many
 * sources. Entry lists go through compare_entries or line_up first, and the resulting rows are
 * then printed. The expected strings fix order, line ends and empty cells exactly, with a bare
 * line feed in the diff and CR LF in the tables.
 */
#include "core/compare_exports.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;
using namespace std::string_view_literals;

TEST(CompareExports, DiffAndExcelOfOneComparison) {
  const std::vector<std::string_view> a = {"ref=3 ", "no-wpp ", "crf=20 ", "zones=0,1,q=20 ",
                                           "\xe9=\x80 "};
  const std::vector<std::string_view> b = {"ref=5 ", "crf=20 ", "wpp ", "bframes=3 ", "\xe9=\xff "};
  // Compared once and printed with both settings: RowsShown filters at export, so the crf row is
  // present here even when it is not shown.
  const auto rows = corvalin::compare_entries(a, b);
  const struct {
    const char* name;
    corvalin::RowsShown shown;
    // A changed row gives its - line directly followed by its + line, using the entry as written,
    // such as no-wpp. The table has the key wpp with no and yes instead.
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
    EXPECT_EQ(corvalin::compare_as_excel(rows, "a.mkv", "b.265", row.shown), row.excel);
  }
}

TEST(CompareExports, IdenticalListsGiveNoDiffLinesButAHeader) {
  const std::vector<std::string_view> a = {"ref=3 ", "wpp "};
  const auto rows = corvalin::compare_entries(a, a);
  EXPECT_EQ(corvalin::compare_as_diff(rows, corvalin::RowsShown::differences), "");
  EXPECT_EQ(corvalin::compare_as_diff(rows, corvalin::RowsShown::all), " ref=3\n wpp\n");
  EXPECT_EQ(corvalin::compare_as_excel(rows, "-", "b", corvalin::RowsShown::differences),
            "parameter\t-\tb\r\n");
}

TEST(CompareExports, TableHasOneColumnPerSourceAndEmptyCells) {
  const std::vector<std::string_view> first = {"ref=3 ", "no-wpp "};
  // The second ref entry is cut at byte 0, so its cell reads 3 like the first source's.
  const std::vector<std::string_view> second = {"crf=20 ", "ref=3\0 "sv};
  // A source without entries still gets a column, so every row below ends in a tab and an empty
  // cell.
  const std::vector<std::string_view> none = {};
  const std::span<const std::string_view> sources[] = {first, second, none};
  const std::vector<std::string_view> names = {"a.264", "b.265", "c.mkv"};
  EXPECT_EQ(corvalin::lined_up_as_table(corvalin::line_up(sources), names),
            "parameter\ta.264\tb.265\tc.mkv\r\n"
            "ref\t3\t3\t\r\n"
            "wpp\tno\t\t\r\n"
            "crf\t\t20\t\r\n");
  // Without sources the header row remains, with no name columns.
  EXPECT_EQ(corvalin::lined_up_as_table(corvalin::line_up({}), {}), "parameter\r\n");
}
