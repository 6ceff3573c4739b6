// The list as a QListView over a vector of byte strings. Added entries wait
// in a pending batch until something reads the list or the event loop runs;
// the batch then goes in at once: appended, or (sorted) sorted by itself and
// merged behind equal entries already there. So a fill of 100,000 entries
// costs one sort and one model insertion, where inserting each entry at its
// place would move half the list every time.
#include "platform/list_box.hpp"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "platform/application.hpp"
#include "platform/clipboard.hpp"
#include "platform/common/list_box_entry.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/display_text.hpp"
#include "platform/qt/list_box_model.hpp"

namespace platform {
namespace {

constexpr int default_item_height = 13;
// Up to this many entries added to a sorted list between two reads go in one
// by one, each at its place, which keeps the view's selection and scroll
// position as they are; a larger batch is sorted and merged in at once.
constexpr std::size_t small_batch = 16;

class ItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  int height = 0;

  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                               const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), height};
  }
};

class ListView : public QListView {
 public:
  ListView(TListBox* owner, QWidget* parent) : QListView(parent), owner_(owner), model_(this) {
    setModel(&model_);
    setItemDelegate(&delegate_);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setUniformItemSizes(true);
    // Whole entries per scroll step, so the scroll position is the top entry.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A long entry is cut at the edge, as a list box does, not shortened
    // with "...".
    setTextElideMode(Qt::ElideNone);
    set_item_height(default_item_height);
  }

  [[nodiscard]] int count() const { return model_.count() + static_cast<int>(pending_.size()); }

  void add(std::string_view entry) {
    try {
      model_.take_source_entries();
      if (count() == std::numeric_limits<int>::max()) throw std::bad_alloc();
      pending_.emplace_back(entry);
    } catch (const std::bad_alloc&) {
      throw Exception("Unable to insert a line");
    }
    // Shown once control returns to the event loop, if nothing asked before.
    if (pending_.size() == 1) QTimer::singleShot(0, this, [this] { flush(); });
  }

  void clear() {
    pending_.clear();
    model_.replace({});
  }

  void set_source(const TEntrySource* source) {
    pending_.clear();
    model_.set_source(source);
  }

  std::string item(int index) {
    check(index);
    flush();
    return std::string(model_.entry(index));
  }

  [[nodiscard]] int selected_row() {
    flush();
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
  }

  void select(int row) {
    flush();
    if (row < 0 || row >= count()) {
      selectionModel()->clearSelection();
      return;
    }
    const QModelIndex index = model_.index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index, EnsureVisible);
  }

  bool selected(int row) {
    check(row);
    flush();
    return selectionModel()->isRowSelected(row, {});
  }

  [[nodiscard]] bool sorted() const { return sorted_; }

  void set_sorted(bool on) {
    if (on == sorted_) return;
    flush();
    sorted_ = on;
    // Re-adding in the present order keeps the order; a source orders its own.
    if (!on || model_.source()) return;
    const int top = top_row();
    const int row = selected_row();
    std::vector<std::string> rows = std::move(model_.rows);
    qt::sort_rows(rows, owner_->SortOrder());
    model_.replace(std::move(rows));
    restore(top, row);
  }

  // The widget's width at which no entry is cut, as the tip sees a cut.
  [[nodiscard]] int fit_width() {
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
      const QString text = qt::to_display(model_.entry(i));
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

  void set_item_height(int height) {
    delegate_.height = qt::scaled(height, this);
    scheduleDelayedItemsLayout();
  }

  void set_redraw(bool on) {
    if (on) flush();
    setUpdatesEnabled(on);
  }

  void set_marked(int row, bool on) {
    check(row);
    flush();
    model_.set_marked(row, on);
  }

  bool marked(int row) {
    check(row);
    flush();
    return model_.marked(row);
  }

 protected:
  // The rows are laid out here, not by QListView: every row is one item
  // height high and as wide as the viewport, and the vertical scroll bar
  // counts rows, so a row's place is its number times the height and the view
  // keeps nothing per row. (QListView's own layout keeps two positions for
  // every row and walks all of them on each change: for millions of rows,
  // seconds and hundreds of megabytes.)
  [[nodiscard]] QRect visualRect(const QModelIndex& index) const override {
    if (!index.isValid() || index.row() >= model_.count()) return {};
    return {0, (index.row() - top_row()) * row_height(), viewport()->width(), row_height()};
  }

  [[nodiscard]] QModelIndex indexAt(const QPoint& point) const override {
    if (point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width()) return {};
    const long long row = static_cast<long long>(top_row()) + point.y() / row_height();
    if (row >= model_.count()) return {};
    return model_.index(static_cast<int>(row));
  }

  void scrollTo(const QModelIndex& index, ScrollHint hint) override {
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

  void doItemsLayout() override {
    // What QAbstractItemView does: the scroll bars and a redraw.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): QListView's lays out every row
    QAbstractItemView::doItemsLayout();
  }

  void updateGeometries() override {
    const int shown = rows_in_view();
    verticalScrollBar()->setRange(0, std::max(0, model_.count() - shown));
    verticalScrollBar()->setPageStep(shown);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setRange(0, 0);
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): QListView's measures every row
    QAbstractItemView::updateGeometries();
  }

  [[nodiscard]] int verticalOffset() const override { return top_row() * row_height(); }
  [[nodiscard]] int horizontalOffset() const override { return 0; }

  void scrollContentsBy(int, int) override { viewport()->update(); }

  void paintEvent(QPaintEvent* event) override {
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
      focus.rect = QRect(0, 0, viewport()->width(), delegate_.height);
      focus.backgroundColor = palette().color(QPalette::Base);
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    // The hint goes where the first entries would stand, in the colour of an
    // edit field's placeholder.
    if (owner_->Placeholder().empty()) return;
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(2, 1, -2, -1),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     qt::to_display(owner_->Placeholder()));
  }

  [[nodiscard]] QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers) override {
    const int count = model_.count();
    if (count == 0) return {};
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
    return model_.index(std::clamp(row, 0, count - 1));
  }

  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override {
    const QRect area = rect.normalized();
    const int height = row_height();
    const auto row_at = [&](int y) {
      return top_row() + (y < 0 ? -1 - (-1 - y) / height : y / height);
    };
    const int first = std::max(0, row_at(area.top()));
    const int last = std::min(model_.count() - 1, row_at(area.bottom()));
    if (first > last) {
      selectionModel()->select(QItemSelection(), command);
      return;
    }
    selectionModel()->select(QItemSelection(model_.index(first), model_.index(last)), command);
  }

  [[nodiscard]] QRegion visualRegionForSelection(const QItemSelection& selection) const override {
    QRegion region;
    const int top = top_row();
    const int bottom = top + rows_in_view();
    for (const QItemSelectionRange& range : selection) {
      for (int row = std::max(range.top(), top); row <= std::min(range.bottom(), bottom); ++row) {
        region += visualRect(model_.index(row));
      }
    }
    return region;
  }

  // An entry cut at the pane's edge shows whole as the tip; one that fits
  // shows none.
  bool viewportEvent(QEvent* event) override {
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
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton || !indexAt(event->position().toPoint()).isValid()) {
      // Clicking below the entries, or into an empty list, selects nothing.
      setFocus(Qt::MouseFocusReason);
      return;
    }
    QListView::mousePressEvent(event);
    clicked_row_ = selected_row();
    if (clicked_row_ >= 0) raise_click();
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

  void focusInEvent(QFocusEvent* event) override {
    QListView::focusInEvent(event);
    if (count() == 0) viewport()->update();
  }

  void focusOutEvent(QFocusEvent* event) override {
    QListView::focusOutEvent(event);
    if (count() == 0) viewport()->update();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    QListView::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton)) return;
    const int row = selected_row();
    if (row >= 0 && row != clicked_row_) {
      clicked_row_ = row;
      raise_click();
    }
  }

  void keyPressEvent(QKeyEvent* event) override {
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
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override {
    if (!index.isValid()) return QItemSelectionModel::NoUpdate;
    if (event && event->type() == QEvent::MouseButtonRelease) return QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect;
  }

 private:
  void check(int index) const {
    if (index < 0 || index >= count()) {
      throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    }
  }

  void raise_click() {
    Application().Dispatch(owner_, [this] {
      if (owner_->OnClick) owner_->OnClick(owner_);
    });
  }

  [[nodiscard]] int top_row() const { return verticalScrollBar()->value(); }
  [[nodiscard]] int row_height() const { return std::max(1, delegate_.height); }
  [[nodiscard]] int rows_in_view() const {
    return std::max(1, viewport()->height() / row_height());
  }

  // After a rebuild: the selection (raising nothing) and the top entry by position.
  void restore(int top, int row) {
    if (row >= 0) {
      selectionModel()->setCurrentIndex(model_.index(row), QItemSelectionModel::ClearAndSelect);
    }
    doItemsLayout();
    verticalScrollBar()->setValue(top);
  }

  void flush() {
    if (pending_.empty()) return;
    std::vector<std::string> batch = std::move(pending_);
    pending_.clear();
    if (!sorted_) {
      model_.append(batch);
      return;
    }
    const TListBox::TEntryLess less = owner_->SortOrder();
    if (batch.size() <= small_batch && !model_.rows.empty()) {
      for (auto& entry : batch) model_.insert_sorted(std::move(entry), less);
      return;
    }
    qt::sort_rows(batch, less);
    if (model_.rows.empty()) {
      model_.append(batch);
      return;
    }
    // An entry goes behind every entry equal to it, those of the batch
    // included (the batch is in the order it was added).
    const int top = top_row();
    const int row = selectionModel()->selectedRows().isEmpty()
                        ? -1
                        : selectionModel()->selectedRows().first().row();
    std::vector<std::string>& rows = model_.rows;
    std::vector<std::string> merged;
    merged.reserve(rows.size() + batch.size());
    int new_top = -1;
    int new_row = -1;
    std::size_t from_rows = 0;
    std::size_t from_batch = 0;
    while (from_rows < rows.size() || from_batch < batch.size()) {
      const bool take_row = from_batch == batch.size() ||
                            (from_rows < rows.size() && !less(batch[from_batch], rows[from_rows]));
      if (take_row) {
        if (static_cast<int>(from_rows) == top) new_top = static_cast<int>(merged.size());
        if (static_cast<int>(from_rows) == row) new_row = static_cast<int>(merged.size());
        merged.push_back(std::move(rows[from_rows++]));
      } else {
        merged.push_back(std::move(batch[from_batch++]));
      }
    }
    model_.replace(std::move(merged));
    restore(std::max(new_top, 0), new_row);
  }

  TListBox* owner_;
  qt::EntryModel model_;
  ItemDelegate delegate_;
  std::vector<std::string> pending_;
  bool sorted_ = false;
  int clicked_row_ = -1;
};

ListView& view_of(const TListBox& list) {
  return *static_cast<ListView*>(list.impl().widget.data());
}

std::unique_ptr<TWinControl::Impl> list_impl(TListBox* list, TWinControl* parent) {
  return std::make_unique<TWinControl::Impl>(new ListView(list, qt::container_of(parent)));
}

}  // namespace

void backend::add_entry(TListBox& list, std::string_view stored) {
  view_of(list).add(stored);
}

void backend::show_placeholder(TListBox& list) {
  view_of(list).viewport()->update();
}

TListBox::TListBox(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, list_impl(this, parent)) {
  qt::place(impl().widget, parent);
}

void TListBox::Clear() {
  view_of(*this).clear();
}

void TListBox::SetSource(const TEntrySource* source) {
  view_of(*this).set_source(source);
}

int TListBox::Count() const {
  return view_of(*this).count();
}

std::string TListBox::Item(int index) const {
  return view_of(*this).item(index);
}

int TListBox::ItemIndex() const {
  return view_of(*this).selected_row();
}

void TListBox::SetItemIndex(int index) {
  view_of(*this).select(index);
}

bool TListBox::Selected(int index) const {
  return view_of(*this).selected(index);
}

bool TListBox::Sorted() const {
  return view_of(*this).sorted();
}

void TListBox::SetSorted(bool on) {
  view_of(*this).set_sorted(on);
}

void TListBox::SetItemMarked(int index, bool marked) {
  view_of(*this).set_marked(index, marked);
}

bool TListBox::ItemMarked(int index) const {
  return view_of(*this).marked(index);
}

int TListBox::FitWidth() const {
  ListView& view = view_of(*this);
  return static_cast<int>(std::ceil(view.fit_width() / qt::dpi_scale(&view)));
}

void TListBox::SetItemHeight(int height) {
  view_of(*this).set_item_height(height);
}

void TListBox::SetRedraw(bool on) {
  view_of(*this).set_redraw(on);
}

}  // namespace platform
