// A list of rows with several columns of 8-bit text under column headings.
// Marked rows stand out in bold and in a colour that keeps its contrast
// against the list's background, light or dark.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/control.hpp"

namespace platform {

struct TListColumn {
  std::string caption;
  int width;  // pixels at 96 dpi
};

class TListView : public TWinControl {
 public:
  // No columns, no rows; takes the keyboard focus and is reached with Tab.
  TListView(TComponent* owner, TWinControl* parent);

  // Replaces the columns; the rows are removed.
  void SetColumns(const std::vector<TListColumn>& columns);
  [[nodiscard]] int ColumnCount() const;
  [[nodiscard]] std::string ColumnCaption(int column) const;

  void Clear();
  // Appends a row; cells beyond the columns are dropped, missing ones are
  // empty; each cell is stored up to its first byte 0.
  void AddRow(const std::vector<std::string>& cells, bool marked);
  [[nodiscard]] int RowCount() const;
  // Fail with "List index out of bounds (%d)" for a row without an entry; a
  // column without a cell reads as "".
  [[nodiscard]] std::string Cell(int row, int column) const;
  [[nodiscard]] bool RowMarked(int row) const;

  // Redraw suspended while false; true redraws once.
  void SetRedraw(bool on);

  // The selected row, -1 for none; SetSelected(-1) selects none.
  [[nodiscard]] int Selected() const;
  void SetSelected(int row);

  // Raise the events exactly as a click on the column's heading, and a
  // double-click or Enter on the row, do.
  void ClickColumn(int column);
  void ActivateRow(int row);

  // A click on a column's heading, with the column.
  std::function<void(TObject* sender, int column)> OnColumnClick;
  // A double-click on a row, or Enter on the selected one, with the row.
  std::function<void(TObject* sender, int row)> OnRowActivate;
};

}  // namespace platform
