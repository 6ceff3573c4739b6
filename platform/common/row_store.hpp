// The columns and rows of a list view, its own or a source's, and how a
// marked row is drawn: what both backends' list views show and read back.
// The backends tell their controls what changed; the store knows no control.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/list_view.hpp"

namespace platform {

class RowStore {
 public:
  [[nodiscard]] const std::vector<TListColumn>& columns() const { return columns_; }
  // "" for a column that is not there.
  [[nodiscard]] std::string caption(int column) const;
  // Replaces the columns; the rows go.
  void set_columns(const std::vector<TListColumn>& columns);

  [[nodiscard]] int count() const {
    return source_ ? source_count_ : static_cast<int>(rows_.size());
  }
  // Up to its first byte 0; "" for a row or column that is not there.
  [[nodiscard]] std::string cell(int row, int column) const;
  // Row < count().
  [[nodiscard]] bool marked(int row) const;
  // Fails with "List index out of bounds (%d)" for a row that is not there.
  int checked(int row) const;

  // No rows and no source.
  void clear();
  // In place of the own rows, with none at first.
  void set_source(TListView::RowSource source);
  [[nodiscard]] bool has_source() const { return source_.has_value(); }
  // With a source: it has count rows now.
  void set_source_count(int count);
  // Behind the own rows, the source dropped: one cell per column, each up to
  // its first byte 0.
  void append(const std::vector<std::string>& cells, bool marked);

 private:
  std::vector<TListColumn> columns_;
  std::vector<std::vector<std::string>> rows_;
  std::vector<bool> marked_;
  std::optional<TListView::RowSource> source_;
  int source_count_ = 0;
};

// The text colour of a marked row on a background of this colour: dark red
// on a light one, light orange on a dark one, each above 4.5:1 contrast.
struct Rgb {
  unsigned char red;
  unsigned char green;
  unsigned char blue;
};
[[nodiscard]] Rgb marked_text_colour(Rgb background);

}  // namespace platform
