#include "platform/qt/list_box_view.hpp"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <new>

#include "platform/application.hpp"
#include "platform/clipboard.hpp"
#include "platform/qt/display_text.hpp"

namespace platform::qt {
namespace {

constexpr int default_item_height = 13;
// Up to this many entries added to a sorted list between two reads go in one
// by one, each at its place, which keeps the view's selection and scroll
// position as they are; a larger batch is sorted and merged in at once.
constexpr std::size_t small_batch = 16;

}  // namespace

ListBoxView::ListBoxView(TListBox* owner, QWidget* parent)
    : RowView(parent), owner_(owner), model_(this) {
  setModel(&model_);
  setSelectionMode(SingleSelection);
  setEditTriggers(NoEditTriggers);
  // A long entry is cut at the edge, as a list box does, not shortened
  // with "...".
  setTextElideMode(Qt::ElideNone);
  set_item_height(default_item_height);
}

void ListBoxView::add(std::string_view entry) {
  try {
    model_.take_source_entries();
    EntryStore::check_room(static_cast<std::size_t>(count()) + 1);
    pending_.emplace_back(entry);
  } catch (const std::bad_alloc&) {
    throw Exception("Unable to insert a line");
  }
  // Shown once control returns to the event loop, if nothing asked before.
  if (pending_.size() == 1) QTimer::singleShot(0, this, [this] { flush(); });
}

void ListBoxView::clear() {
  pending_.clear();
  model_.clear();
}

void ListBoxView::set_source(const TEntrySource* source) {
  pending_.clear();
  model_.set_source(source);
}

std::string ListBoxView::item(int row) {
  check(row);
  flush();
  return std::string(model_.entry(row));
}

int ListBoxView::selected_row() {
  flush();
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void ListBoxView::select(int row) {
  flush();
  if (row < 0 || row >= count()) {
    selectionModel()->clearSelection();
    return;
  }
  const QModelIndex index = model_.index(row);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index, EnsureVisible);
}

bool ListBoxView::selected(int row) {
  check(row);
  flush();
  return selectionModel()->isRowSelected(row, {});
}

void ListBoxView::set_sorted(bool on) {
  if (on == sorted_) return;
  flush();
  sorted_ = on;
  // Re-adding in the present order keeps the order; a source orders its own.
  if (!on || model_.store().source()) return;
  const int top = top_row();
  const int row = selected_row();
  model_.sort(owner_->SortOrder());
  restore(top, row);
}

int ListBoxView::fit_width() {
  flush();
  const int rows = model_.count();
  if (rows == 0) return width();
  // The text alone ranks the entries; the delegate, slower by far, measures
  // those within a pixel or two of the widest, margins and all.
  QFont bold_font = font();
  bold_font.setBold(true);
  const QFontMetrics plain(font());
  const QFontMetrics bold(bold_font);
  std::vector<int> advances(static_cast<std::size_t>(rows));
  int widest = 0;
  for (int i = 0; i < rows; ++i) {
    const QString text = to_display(model_.entry(i));
    const int advance = (model_.marked(i) ? bold : plain).horizontalAdvance(text);
    advances[static_cast<std::size_t>(i)] = advance;
    widest = std::max(widest, advance);
  }
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  int needed = 0;
  for (int i = 0; i < rows; ++i) {
    if (advances[static_cast<std::size_t>(i)] + 2 < widest) continue;
    const QModelIndex index = model_.index(i);
    needed = std::max(needed, itemDelegate()->sizeHint(option, index).width());
  }
  // The scroll bar the rows will want, though the view may show it only later.
  const bool bar_coming = !verticalScrollBar()->isVisible() && rows > rows_in_view();
  const int bar = bar_coming ? verticalScrollBar()->sizeHint().width() : 0;
  return needed + spacing() + width() - viewport()->width() + bar;
}

void ListBoxView::set_redraw(bool on) {
  if (on) flush();
  setUpdatesEnabled(on);
}

void ListBoxView::set_marked(int row, bool on) {
  check(row);
  flush();
  model_.set_marked(row, on);
}

bool ListBoxView::marked(int row) {
  check(row);
  flush();
  return model_.marked(row);
}

void ListBoxView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  if (!isEnabled()) {
    option.palette.setCurrentColorGroup(QPalette::Disabled);
  } else if (!isActiveWindow()) {
    option.palette.setCurrentColorGroup(QPalette::Inactive);
  }
  const QStyle::State state = option.state;
  const QModelIndex current = currentIndex();
  const bool focused = hasFocus() || viewport()->hasFocus();
  const int height = row_height();
  const int first = top_row() + std::max(0, event->rect().top()) / height;
  const int last = std::min(model_.count() - 1, top_row() + event->rect().bottom() / height);
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = model_.index(row);
    option.rect = visualRect(index);
    option.state = state;
    if (selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
    if (focused && index == current) option.state |= QStyle::State_HasFocus;
    itemDelegate()->paint(&painter, option, index);
  }
  if (count() != 0) return;
  // Qt's view shows the focus on an entry only; an empty list that Tab
  // stops at would seem to have lost it. The system's list box draws its
  // focus rectangle where the first entry would be, and so does this one.
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.state |= QStyle::State_KeyboardFocusChange;
    focus.rect = QRect(0, 0, viewport()->width(), height);
    focus.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
  // The hint goes where the first entries would stand, in the colour of an
  // edit field's placeholder.
  if (owner_->Placeholder().empty()) return;
  painter.setPen(palette().color(QPalette::PlaceholderText));
  painter.drawText(viewport()->rect().adjusted(2, 1, -2, -1),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   to_display(owner_->Placeholder()));
}

// An entry cut at the pane's edge shows whole as the tip; one that fits
// shows none.
bool ListBoxView::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QListView::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex index = indexAt(help->pos());
  if (!index.isValid()) {
    QToolTip::hideText();
    return true;
  }
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QRect rect = visualRect(index);
  option.rect = rect;
  const int room = viewport()->width() - rect.left();
  if (itemDelegate()->sizeHint(option, index).width() > room) {
    QToolTip::showText(help->globalPos(), index.data().toString(), viewport(), rect);
  } else {
    QToolTip::hideText();
  }
  return true;
}

// The user's selections raise OnClick; the program's never pass here.
void ListBoxView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !indexAt(event->position().toPoint()).isValid()) {
    // Clicking below the entries, or into an empty list, selects nothing.
    setFocus(Qt::MouseFocusReason);
    return;
  }
  QListView::mousePressEvent(event);
  clicked_row_ = selected_row();
  if (clicked_row_ >= 0) raise_click();
}

void ListBoxView::mouseDoubleClickEvent(QMouseEvent* event) {
  mousePressEvent(event);
}

void ListBoxView::focusInEvent(QFocusEvent* event) {
  QListView::focusInEvent(event);
  if (count() == 0) viewport()->update();
}

void ListBoxView::focusOutEvent(QFocusEvent* event) {
  QListView::focusOutEvent(event);
  if (count() == 0) viewport()->update();
}

void ListBoxView::mouseMoveEvent(QMouseEvent* event) {
  QListView::mouseMoveEvent(event);
  if (!(event->buttons() & Qt::LeftButton)) return;
  const int row = selected_row();
  if (row >= 0 && row != clicked_row_) {
    clicked_row_ = row;
    raise_click();
  }
}

void ListBoxView::keyPressEvent(QKeyEvent* event) {
  // The view's own copy would put the shown characters there, which do not
  // give back every byte (display_text.hpp).
  if (event->matches(QKeySequence::Copy)) {
    event->accept();
    const int row = selected_row();
    if (row >= 0) {
      Application().Dispatch(owner_, [this, row] { Clipboard().SetAsText(owner_->Item(row)); });
    }
    return;
  }
  const int before = selected_row();
  QListView::keyPressEvent(event);
  const int after = selected_row();
  if (after >= 0 && after != before) raise_click();
}

// One entry stays selected whatever the modifiers: Ctrl+click and
// Ctrl+Space on the selected entry do not take the selection away.
QItemSelectionModel::SelectionFlags ListBoxView::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
  if (!index.isValid()) return QItemSelectionModel::NoUpdate;
  if (event && event->type() == QEvent::MouseButtonRelease) return QItemSelectionModel::NoUpdate;
  return QItemSelectionModel::ClearAndSelect;
}

void ListBoxView::check(int row) const {
  if (row < 0 || row >= count()) {
    throw Exception("List index out of bounds (" + std::to_string(row) + ")");
  }
}

void ListBoxView::raise_click() {
  Application().Dispatch(owner_, [this] {
    if (owner_->OnClick) owner_->OnClick(owner_);
  });
}

void ListBoxView::restore(int top, int row) {
  if (row >= 0) {
    selectionModel()->setCurrentIndex(model_.index(row), QItemSelectionModel::ClearAndSelect);
  }
  doItemsLayout();
  verticalScrollBar()->setValue(top);
}

void ListBoxView::flush() {
  if (pending_.empty()) return;
  std::vector<std::string> batch = std::move(pending_);
  pending_.clear();
  if (!sorted_) {
    model_.append(batch);
    return;
  }
  const TListBox::TEntryLess less = owner_->SortOrder();
  if (model_.count() == 0) {
    model_.append(batch);
    model_.sort(less);
    return;
  }
  if (batch.size() <= small_batch) {
    for (auto& entry : batch) model_.insert_sorted(std::move(entry), less);
    return;
  }
  const QModelIndexList selected = selectionModel()->selectedRows();
  int follow[] = {top_row(), selected.isEmpty() ? -1 : selected.first().row()};
  model_.merge(std::move(batch), less, follow);
  restore(std::max(follow[0], 0), follow[1]);
}

}  // namespace platform::qt
