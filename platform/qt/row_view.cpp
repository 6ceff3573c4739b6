/*
 * Replaces QListView's per-row layout with arithmetic on three numbers: the scroll bar's value,
 * which is the top row, the row height and the viewport size. Painting, hit testing, scrolling and
 * selection derive rows and rectangles from these, so they must agree on them. A change of height
 * or model reaches the scroll bar's range through updateGeometries, which has to run before
 * scrolling can reach the new rows.
 */
#include "platform/qt/row_view.hpp"

#include <QScrollBar>
#include <algorithm>

#include "platform/qt/control_impl.hpp"

namespace platform::qt {

QSize RowView::ItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  return {QStyledItemDelegate::sizeHint(option, index).width(), height};
}

RowView::RowView(QWidget* parent) : QListView(parent) {
  setItemDelegate(&delegate_);
  setUniformItemSizes(true);
  // Whole entries per scroll step, so the scroll position is the top entry.
  setVerticalScrollMode(ScrollPerItem);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The delegate keeps the scaled height, the one painting and layout use. The layout is only
// scheduled, so the scroll range follows later.
void RowView::set_item_height(int height) {
  delegate_.height = scaled(height, this);
  scheduleDelayedItemsLayout();
}

int RowView::rows() const {
  return model() ? model()->rowCount({}) : 0;
}

int RowView::top_row() const {
  return verticalScrollBar()->value();
}

// The delegate's height is 0 until set_item_height is called; at least 1 keeps the divisions by it
// valid.
int RowView::row_height() const {
  return std::max(1, delegate_.height);
}

// Counts whole rows only: a viewport 100 high with rows of 30 gives 3, and the strip of a fourth
// is left out. One too low for a single row still counts as 1.
int RowView::rows_in_view() const {
  return std::max(1, viewport()->height() / row_height());
}

// Relative to the viewport: with top row 10 and height 20, row 12 starts at y 40 and row 9 at -20.
QRect RowView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= rows()) return {};
  return {0, (index.row() - top_row()) * row_height(), viewport()->width(), row_height()};
}

QModelIndex RowView::indexAt(const QPoint& point) const {
  if (point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width()) return {};
  // The sum is made in long long, so a point far below the last row cannot overflow before the
  // check against rows().
  const long long row = static_cast<long long>(top_row()) + point.y() / row_height();
  if (row >= rows()) return {};
  return model()->index(static_cast<int>(row), 0);
}

// The target may lie outside the scroll range, as when row 1 is to be at the bottom; setValue
// clamps it. EnsureVisible moves as little as it can: with top 10 and 5 rows shown, row 17 makes
// the top 13, and row 12 changes nothing.
void RowView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  const int row = index.row();
  const int shown = rows_in_view();
  int top = top_row();
  switch (hint) {
    case PositionAtTop:
      top = row;
      break;
    case PositionAtBottom:
      top = row - shown + 1;
      break;
    case PositionAtCenter:
      top = row - shown / 2;
      break;
    case EnsureVisible:
      if (row < top) {
        top = row;
      } else if (row >= top + shown) {
        top = row - shown + 1;
      }
      break;
  }
  verticalScrollBar()->setValue(top);
}

void RowView::doItemsLayout() {
  // What QAbstractItemView does: the scroll bars and a redraw.
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): QListView's lays out every row
  QAbstractItemView::doItemsLayout();
}

void RowView::updateGeometries() {
  const int shown = rows_in_view();
  // The last top row is the one that leaves the view full: 100 rows with 8 shown end at 92. When
  // all fit, the range is 0 to 0.
  verticalScrollBar()->setRange(0, std::max(0, rows() - shown));
  verticalScrollBar()->setPageStep(shown);
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setRange(0, 0);
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): QListView's measures every row
  QAbstractItemView::updateGeometries();
}

int RowView::verticalOffset() const {
  return top_row() * row_height();
}

int RowView::horizontalOffset() const {
  return 0;
}

void RowView::scrollContentsBy(int, int) {
  viewport()->update();
}

QModelIndex RowView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int count = rows();
  if (count == 0) return {};
  // Without a current row, -1 makes a step down land on row 0; a step up gives -2, which the clamp
  // below also turns into 0.
  const int current = currentIndex().isValid() ? currentIndex().row() : -1;
  int row = 0;
  switch (action) {
    case MoveUp:
    case MovePrevious:
      row = current - 1;
      break;
    case MoveDown:
    case MoveNext:
      row = current + 1;
      break;
    case MovePageUp:
      // A page is one row short of the view, so a row stays as context, but it moves by at least
      // one.
      row = current - std::max(1, rows_in_view() - 1);
      break;
    case MovePageDown:
      row = current + std::max(1, rows_in_view() - 1);
      break;
    case MoveHome:
      row = 0;
      break;
    case MoveEnd:
      row = count - 1;
      break;
    default:
      return currentIndex();
  }
  return model()->index(std::clamp(row, 0, count - 1), 0);
}

void RowView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  const QRect area = rect.normalized();
  const int height = row_height();
  const auto row_at = [&](int y) {
    // Rounds down also above the viewport, where plain division would round towards zero: with
    // height 20, y -1 and -20 give -1, and -21 gives -2.
    return top_row() + (y < 0 ? -1 - (-1 - y) / height : y / height);
  };
  const int first = std::max(0, row_at(area.top()));
  const int last = std::min(rows() - 1, row_at(area.bottom()));
  if (first > last) {
    // The command is still sent with nothing selected, so one that clears the old selection takes
    // effect.
    selectionModel()->select(QItemSelection(), command);
    return;
  }
  selectionModel()->select(QItemSelection(model()->index(first, 0), model()->index(last, 0)),
                           command);
}

QRegion RowView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const int top = top_row();
  const int bottom = top + rows_in_view();
  for (const QItemSelectionRange& range : selection) {
    // Only rows in view are visited, however large the selection. The bottom is one past the whole
    // rows, to include a partly shown one.
    for (int row = std::max(range.top(), top); row <= std::min(range.bottom(), bottom); ++row) {
      region += visualRect(model()->index(row, 0));
    }
  }
  return region;
}

}  // namespace platform::qt
