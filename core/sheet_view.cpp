/*
 * Filters and sorts a sheet's rows without moving them: a view is a list of row indexes.
 * sheet_view builds it from all rows; extend_view builds one for the new rows and merges it in.
 * Both go through view_of and row_order, so filter and order mean the same in each. The searchers
 * and the comparator refer to strings and rows held elsewhere, which must stay alive and unchanged
 * while they are in use.
 */
#include "core/sheet_view.hpp"

#include <algorithm>
#include <functional>
#include <iterator>

namespace corvalin {
namespace {

// Folds ASCII letters only and ignores the locale; the bytes of other UTF-8 letters pass
// unchanged.
char fold(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string folded(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), fold);
  return out;
}

bool whole_number(std::string_view cell) {
  return !cell.empty() && cell.find_first_not_of("0123456789") == std::string_view::npos;
}

int compare_bytes(std::string_view a, std::string_view b) {
  const int order = a.compare(b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Two whole numbers by value, without a limit on their size: fewer digits
// after the leading zeros is less.
int compare_whole(std::string_view a, std::string_view b) {
  // Neither text may be empty, or size() - 1 would wrap. For all zeros the min keeps the last one,
  // so "000" becomes "0"; "0099" and "100" compare as 2 digits against 3.
  const std::string_view value_a = a.substr(std::min(a.find_first_not_of('0'), a.size() - 1));
  const std::string_view value_b = b.substr(std::min(b.find_first_not_of('0'), b.size() - 1));
  if (value_a.size() != value_b.size()) return value_a.size() < value_b.size() ? -1 : 1;
  return compare_bytes(value_a, value_b);
}

// "WIDTHxHEIGHT" as its two numbers, or nothing.
bool split_size(std::string_view cell, std::string_view& width, std::string_view& height) {
  const std::size_t cross = cell.find('x');
  if (cross == std::string_view::npos) return false;
  width = cell.substr(0, cross);
  height = cell.substr(cross + 1);
  return whole_number(width) && whole_number(height);
}

// -1, 0, 1 as a is below, equal to or above b: by the column's kind where
// both cells are of it, else by their bytes.
int compare_cells(std::string_view a, std::string_view b, bool numeric, bool size) {
  if (numeric && whole_number(a) && whole_number(b)) return compare_whole(a, b);
  std::string_view width_a;
  std::string_view height_a;
  std::string_view width_b;
  std::string_view height_b;
  if (size && split_size(a, width_a, height_a) && split_size(b, width_b, height_b)) {
    // 1280x720 comes before 1280x1080: the widths tie and 720 is less than 1080, where plain bytes
    // would put 1080 first.
    const int by_width = compare_whole(width_a, width_b);
    return by_width != 0 ? by_width : compare_whole(height_a, height_b);
  }
  return compare_bytes(a, b);
}

// search must be made from folded text, since only the cells are folded here. Cells are searched
// one at a time, so no match spans two; buffer is reused to spare an allocation per cell.
bool holds_folded(std::span<const std::string> cells,
                  const std::boyer_moore_horspool_searcher<std::string::const_iterator>& search,
                  std::string& buffer) {
  for (const std::string& cell : cells) {
    buffer.assign(cell);
    std::transform(buffer.begin(), buffer.end(), buffer.begin(), fold);
    if (std::search(buffer.cbegin(), buffer.cend(), search) != buffer.cend()) return true;
  }
  return false;
}

}  // namespace

bool row_holds(std::span<const std::string> cells, std::string_view filter) {
  if (filter.empty()) return true;
  const std::string wanted = folded(filter);
  const std::boyer_moore_horspool_searcher search(wanted.cbegin(), wanted.cend());
  std::string buffer;
  return holds_folded(cells, search, buffer);
}

namespace {

// The rows of [first, last) that the filter keeps, in the view's order.
std::vector<std::size_t> view_of(std::span<const std::vector<std::string>> rows,
                                 const SheetViewState& state, std::size_t first, std::size_t last,
                                 const auto& before) {
  std::vector<std::size_t> shown;
  shown.reserve(last - first);
  if (state.filter.empty()) {
    for (std::size_t i = first; i < last; ++i) shown.push_back(i);
  } else {
    const std::string wanted = folded(state.filter);
    const std::boyer_moore_horspool_searcher search(wanted.cbegin(), wanted.cend());
    std::string buffer;
    for (std::size_t i = first; i < last; ++i) {
      if (holds_folded(rows[i], search, buffer)) shown.push_back(i);
    }
  }
  // shown is in row order here, so the stable sort keeps that order among equal cells; a negative
  // column leaves it as it is.
  if (state.sort_column >= 0) std::stable_sort(shown.begin(), shown.end(), before);
  return shown;
}

// Whether row a comes before row b under the state's sort.
auto row_order(std::span<const std::vector<std::string>> rows, std::span<const SheetColumn> columns,
               const SheetViewState& state) {
  // A negative sort_column becomes 0 only to keep the cast in range; the comparator is not called
  // then.
  const auto column = static_cast<std::size_t>(std::max(state.sort_column, 0));
  const bool numeric = column < columns.size() && columns[column].numeric;
  const bool size = column < columns.size() && columns[column].size;
  return [rows, column, numeric, size, ascending = state.ascending](std::size_t a, std::size_t b) {
    const auto cell = [&](std::size_t row) -> std::string_view {
      // A row too short for the column counts as empty there.
      return column < rows[row].size() ? std::string_view(rows[row][column]) : std::string_view{};
    };
    const std::string_view cell_a = cell(a);
    const std::string_view cell_b = cell(b);
    // Empty cells go last in either direction, which is why this comes before ascending is looked
    // at. Two empty cells tie.
    if (cell_a.empty() || cell_b.empty()) return !cell_a.empty() && cell_b.empty();
    const int order = compare_cells(cell_a, cell_b, numeric, size);
    // Descending tests for greater instead of negating less, so that equal cells still tie, as a
    // sort's comparator must have it.
    return ascending ? order < 0 : order > 0;
  };
}

}  // namespace

std::vector<std::size_t> sheet_view(std::span<const std::vector<std::string>> rows,
                                    std::span<const SheetColumn> columns,
                                    const SheetViewState& state) {
  return view_of(rows, state, 0, rows.size(), row_order(rows, columns, state));
}

// shown must be the view of the rows before first_new under the same state, or the merge would get
// a range that is not in its order.
void extend_view(std::span<const std::vector<std::string>> rows,
                 std::span<const SheetColumn> columns, const SheetViewState& state,
                 std::vector<std::size_t>& shown, std::size_t first_new) {
  const auto before = row_order(rows, columns, state);
  std::vector<std::size_t> added = view_of(rows, state, first_new, rows.size(), before);
  // An unsorted view is in row order and the new indexes are higher than the old ones, so
  // appending is enough.
  if (state.sort_column < 0) {
    shown.insert(shown.end(), added.begin(), added.end());
    return;
  }
  // On equal rows std::merge takes the shown one first: rows that were there
  // came earlier, as a stable sort of all of them would keep them.
  std::vector<std::size_t> merged;
  merged.reserve(shown.size() + added.size());
  std::merge(shown.begin(), shown.end(), added.begin(), added.end(), std::back_inserter(merged),
             before);
  shown = std::move(merged);
}

}  // namespace corvalin
