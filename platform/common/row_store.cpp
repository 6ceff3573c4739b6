/*
 * Keeps a list view's columns with either rows of its own or a source asked for each cell, never
 * both: setting a source clears the rows, and appending a row drops the source. Rows and marks
 * grow and empty together, so one index serves both.
 */
#include "platform/common/row_store.hpp"

#include "platform/application.hpp"
#include "platform/common/c_string.hpp"

namespace platform {

std::string RowStore::caption(int column) const {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return {};
  return columns_[static_cast<std::size_t>(column)].caption;
}

void RowStore::set_columns(const std::vector<TListColumn>& columns) {
  // The own rows were cut to the old columns, so they go before the new ones arrive.
  clear();
  columns_ = columns;
}

std::string RowStore::cell(int row, int column) const {
  if (row < 0 || row >= count()) return {};
  if (source_) return std::string(c_string_part(source_->cell(row, column)));
  const auto& cells = rows_[static_cast<std::size_t>(row)];
  if (column < 0 || column >= static_cast<int>(cells.size())) return {};
  return cells[static_cast<std::size_t>(column)];
}

bool RowStore::marked(int row) const {
  if (source_) return source_->marked && source_->marked(row);
  return marked_[static_cast<std::size_t>(row)];
}

int RowStore::checked(int row) const {
  if (row < 0 || row >= count()) {
    throw Exception("List index out of bounds (" + std::to_string(row) + ")");
  }
  return row;
}

void RowStore::clear() {
  rows_.clear();
  marked_.clear();
  source_.reset();
  source_count_ = 0;
}

void RowStore::set_source(TListView::RowSource source) {
  clear();
  source_ = std::move(source);
}

void RowStore::set_source_count(int count) {
  if (source_) source_count_ = count;
}

void RowStore::append(const std::vector<std::string>& cells, bool marked) {
  if (source_) clear();
  // Sized by the columns present now: with three columns, two cells leave the third empty and a
  // fourth cell is dropped.
  std::vector<std::string> stored(columns_.size());
  for (std::size_t c = 0; c < stored.size() && c < cells.size(); ++c) {
    stored[c] = c_string_part(cells[c]);
  }
  rows_.push_back(std::move(stored));
  marked_.push_back(marked);
}

// The weights sum to 1000, so the limit 128000 is luma 128: a grey of 127 gives 127000 and counts
// as dark, 128 as light.
Rgb marked_text_colour(Rgb background) {
  // Rec. 601 luma, 0..255.
  const bool dark = background.red * 299 + background.green * 587 + background.blue * 114 < 128000;
  return dark ? Rgb{0xFF, 0x9E, 0x80} : Rgb{0xA0, 0x00, 0x20};
}

}  // namespace platform
