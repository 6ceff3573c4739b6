// A QListView whose rows are laid out by number: every row one height high
// and as wide as the viewport, the vertical scroll bar counting rows, so a
// row's place is its number times the height and the view keeps nothing per
// row. (QListView's own layout keeps two positions for every row and walks
// all of them on each change: for millions of rows, seconds and hundreds of
// megabytes.)
#pragma once

#include <QListView>
#include <QStyledItemDelegate>

namespace platform::qt {

class RowView : public QListView {
 public:
  explicit RowView(QWidget* parent);

  // 96-dpi pixels.
  void set_item_height(int height);

 protected:
  [[nodiscard]] QRect visualRect(const QModelIndex& index) const override;
  [[nodiscard]] QModelIndex indexAt(const QPoint& point) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint) override;
  void doItemsLayout() override;
  void updateGeometries() override;
  [[nodiscard]] int verticalOffset() const override;
  [[nodiscard]] int horizontalOffset() const override;
  void scrollContentsBy(int dx, int dy) override;
  [[nodiscard]] QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers) override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  [[nodiscard]] QRegion visualRegionForSelection(const QItemSelection& selection) const override;

  [[nodiscard]] int rows() const;
  [[nodiscard]] int top_row() const;
  // Device-independent pixels of the screen.
  [[nodiscard]] int row_height() const;
  [[nodiscard]] int rows_in_view() const;

 private:
  class ItemDelegate : public QStyledItemDelegate {
   public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int height = 0;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override;
  };
  ItemDelegate delegate_;
};

}  // namespace platform::qt
