/*
 * Checks which rows of a sheet are shown, and in what order, for a filter text and a sort column.
 * sheet_view works out the whole order at once as indexes into the rows; extend_view brings an
 * existing order up to date when rows are added. The last test holds the second to the first, so a
 * change in the sorting or filtering rules must reach both.
 */
#include "core/sheet_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using Rows = std::vector<std::vector<std::string>>;
using Order = std::vector<std::size_t>;

// name, changed (numeric), preset
const std::vector<corvalin::SheetColumn> columns = {
    {"path", false}, {"changed", true}, {"preset", false}};

// The cells carry the edge cases: 9 and 0009 are equal in value, the 24-digit number does not fit
// 64 bits, one number is empty, and one name holds a zero byte that the s suffix keeps.
const Rows rows = {
    {"a.264", "10", "slow"},
    {"B.264", "9", "Medium"},
    {"c\xe9\x00.mkv"s, "", "fast"},
    {"d.264", "0009", "medium"},
    {"e\x80.ts", "123456789012345678901234", "veryslow"},
};

// Made by a function: GCC 12's optimiser takes the view's string for
// uninitialised when the table spells it out in braces.
corvalin::SheetViewState view(std::string filter, int column, bool ascending) {
  return {std::move(filter), column, ascending};
}

struct Case {
  const char* name;
  corvalin::SheetViewState state;
  // Indexes into the rows, in the order they are displayed; rows the filter drops are absent.
  Order shown;
};

TEST(SheetView, FilterThenSortKeepsTheRowsAsShown) {
  // Column -1 means no sort. Descending is not ascending reversed: rows 1 and 3, both of value 9,
  // keep their order, and the empty cell stays last. In the combined row, "4" drops row 2, and
  // byte order puts "Medium" before "medium", then "slow" and "veryslow", giving 1, 3, 0, 4.
  const Case cases[] = {
      {"no filter, no sort: the rows' order", view("", -1, true), {0, 1, 2, 3, 4}},
      {"filter matches letters in either case", view("MEDIUM", -1, true), {1, 3}},
      {"filter matches any column", view("slow", -1, true), {0, 4}},
      {"filter with bytes 0 and 0xE9", view("\xe9\x00"s, -1, true), {2}},
      {"filter with byte 0x80", view("\x80", -1, true), {4}},
      {"filter matching nothing", view("x265", -1, true), {}},
      {"numbers by value, leading zeros, huge, ties in order, empty last",
       view("", 1, true),
       {1, 3, 0, 4, 2}},
      {"numbers descending, empty still last", view("", 1, false), {4, 0, 1, 3, 2}},
      {"text by bytes", view("", 0, true), {1, 0, 2, 3, 4}},
      {"filter and sort together", view("4", 2, true), {1, 3, 0, 4}},
      {"a column past the cells sorts nothing", view("", 7, true), {0, 1, 2, 3, 4}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::sheet_view(rows, columns, row.state), row.shown);
  }
}

// Sizes sort as two numbers, width first: as text, "320x240" would go in
// front of "64x64".
TEST(SheetView, SizesSortByWidthThenHeight) {
  const std::vector<corvalin::SheetColumn> sized = {{"path", false}, {"resolution", false, true}};
  const Rows sizes = {
      {"a", "320x240"}, {"b", "64x64"},      {"c", "1920x1080"}, {"d", ""},
      {"e", "64x48"},   {"f", "odd\0size"s}, {"g", "0320x240"},  {"h", "1920x800"},
  };
  // By value 64x48 comes before 64x64, and 0320x240 ties with 320x240, so rows 0 and 6 keep their
  // order. Text that is no size goes behind the sizes going up and in front of them going down.
  const Case cases[] = {
      {"ascending: width, then height; ties in order; text after sizes; empty last",
       view("", 1, true),
       {4, 1, 0, 6, 7, 2, 5, 3}},
      {"descending, empty still last", view("", 1, false), {5, 2, 7, 0, 6, 1, 4, 3}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::sheet_view(sizes, sized, row.state), row.shown);
  }
}

// A sheet that grows by batches while a filter or a sort is on shows what a
// view of all its rows shows, for every way of cutting it into batches.
TEST(SheetView, ExtendingByBatchesGivesTheViewOfAllTheRows) {
  const Rows grown = {
      {"a", "3", "slow"}, {"b", "", "fast"},   {"c", "3", "slow"}, {"d", "1", "Slow"},
      {"e", "3", "fast"}, {"f", "02", "slow"}, {"g", "", "slow"},  {"h", "1", "fast"},
  };
  const std::vector<corvalin::SheetViewState> states = {
      {"", -1, true}, {"slow", -1, true}, {"", 1, true},
      {"", 1, false}, {"SLOW", 1, true},  {"", 2, false},
  };
  for (const corvalin::SheetViewState& state : states) {
    const Order whole = corvalin::sheet_view(grown, columns, state);
    for (std::size_t batch = 1; batch <= grown.size(); ++batch) {
      SCOPED_TRACE("filter '" + state.filter + "', column " + std::to_string(state.sort_column) +
                   (state.ascending ? " up" : " down") + ", batches of " + std::to_string(batch));
      // Carried from batch to batch: each call extends the order the previous one left, so it must
      // start empty.
      Order shown;
      for (std::size_t first = 0; first < grown.size(); first += batch) {
        // The last batch may be shorter: eight rows in threes end at 3, 6 and 8.
        const std::size_t last = std::min(grown.size(), first + batch);
        // The span covers all rows so far, not just the new ones, because the indexes already in
        // the order refer to the earlier rows; first says where the new ones begin.
        const std::span<const std::vector<std::string>> so_far(grown.data(), last);
        corvalin::extend_view(so_far, columns, state, shown, first);
      }
      EXPECT_EQ(shown, whole);
    }
  }
}

}  // namespace
