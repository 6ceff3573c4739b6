// A list of rows with several columns of 8-bit text under column headings.
// Marked rows stand out in bold and in a colour that keeps its contrast
// against the list's background, light or dark.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/control.hpp"

namespace platform {

struct TListColumn {
  std::string caption;
  int width;  // pixels at 96 dpi
  // A cell too wide for the column loses its start, shown as an ellipsis, so
  // that its end (a file's name) stays in view; Cell and the cell's tip keep
  // it whole. Otherwise the end is cut.
  bool keep_end = false;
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

  // The rows kept by the caller instead of the list: `cell` gives a row's
  // cells (each shown up to its first byte 0), `marked` its mark (none marked
  // when empty). They are read only for the rows shown, so that a million rows
  // cost what a screenful does. Drops the rows added and starts with none;
  // AddRow and Clear drop the source.
  struct RowSource {
    std::function<std::string_view(int row, int column)> cell;
    std::function<bool(int row)> marked;
  };
  void SetRowSource(RowSource source);
  // The source has count rows now; the rows before `unchanged` are the ones
  // shown there before, the others are new or moved. The selection stays on
  // its row number.
  void SourceRowsChanged(int count, int unchanged);

  // The heading of `column` marks the rows as sorted by it, ascending or
  // descending; -1 marks no heading. The list does not sort: its owner does.
  void SetSortMark(int column, bool ascending);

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
