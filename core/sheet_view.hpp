// Which rows of a sheet a view shows, and in what order: a filter on the
// cells' text and a sort by one column. The window's sheet shows and copies
// the rows in this order.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/sheet.hpp"

namespace corvalin {

struct SheetViewState {
  // Rows holding this in any cell are kept, ASCII letters matched in either
  // case; an empty filter keeps every row.
  std::string filter;
  // The column sorted by, or -1 for the rows' own order.
  int sort_column = -1;
  bool ascending = true;
};

// Indexes of rows, in the order shown. A numeric column (SheetColumn::numeric)
// sorts whole numbers by value, a size column (SheetColumn::size) sizes by
// width, then height ("64x64" before "320x240"); other cells sort by their bytes; empty cells
// come last either way; rows that compare equal keep their order. Linear in
// the cells' bytes for the filter, n log n comparisons for the sort.
[[nodiscard]] std::vector<std::size_t> sheet_view(std::span<const std::vector<std::string>> rows,
                                                  std::span<const SheetColumn> columns,
                                                  const SheetViewState& state);

// The view of sheet_view after the rows from first_new on were added to rows
// that `shown` shows under the same state: the new rows the filter keeps, in
// the places sheet_view of all the rows gives them. Costs the new rows' cells
// and one pass over shown, so that a sheet that grows by batches while it is
// sorted is not sorted whole again for each batch.
void extend_view(std::span<const std::vector<std::string>> rows,
                 std::span<const SheetColumn> columns, const SheetViewState& state,
                 std::vector<std::size_t>& shown, std::size_t first_new);

// Whether a row holds the filter (see SheetViewState::filter).
[[nodiscard]] bool row_holds(std::span<const std::string> cells, std::string_view filter);

}  // namespace corvalin
