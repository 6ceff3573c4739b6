// The Qt list box's widget. Added entries wait in a pending batch until
// something reads the list or the event loop runs; the batch then goes in at
// once: appended, or (sorted) sorted by itself and merged behind equal
// entries already there. So a fill of 100,000 entries costs one sort and one
// model insertion, where inserting each entry at its place would move half
// the list every time. Every read flushes the batch first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/list_box.hpp"
#include "platform/qt/list_box_model.hpp"
#include "platform/qt/row_view.hpp"

namespace platform::qt {

class ListBoxView : public RowView {
 public:
  ListBoxView(TListBox* owner, QWidget* parent);

  [[nodiscard]] int count() const { return model_.count() + static_cast<int>(pending_.size()); }
  // Fails with "Unable to insert a line" past an int's count or memory.
  void add(std::string_view entry);
  void clear();
  void set_source(const TEntrySource* source);

  // Each fails with "List index out of bounds (%d)" for a row without an entry.
  [[nodiscard]] std::string item(int row);
  [[nodiscard]] bool selected(int row);
  void set_marked(int row, bool on);
  [[nodiscard]] bool marked(int row);

  [[nodiscard]] int selected_row();
  // Raises no OnClick; a row without an entry selects none.
  void select(int row);
  [[nodiscard]] bool sorted() const { return sorted_; }
  void set_sorted(bool on);
  // The widget's width at which no entry is cut, as the tip sees a cut.
  [[nodiscard]] int fit_width();
  void set_redraw(bool on);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  [[nodiscard]] QItemSelectionModel::SelectionFlags selectionCommand(
      const QModelIndex& index, const QEvent* event) const override;

 private:
  void check(int row) const;
  void raise_click();
  // After a rebuild: the selection (raising nothing) and the top entry by position.
  void restore(int top, int row);
  void flush();

  TListBox* owner_;
  EntryModel model_;
  std::vector<std::string> pending_;
  bool sorted_ = false;
  int clicked_row_ = -1;
};

}  // namespace platform::qt
