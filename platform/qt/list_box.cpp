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
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "platform/application.hpp"
#include "platform/clipboard.hpp"
#include "platform/common/list_box_entry.hpp"
#include "platform/qt/control_impl.hpp"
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

  [[nodiscard]] int count() const { return static_cast<int>(model_.rows.size() + pending_.size()); }

  void add(std::string_view entry) {
    try {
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

  const std::string& item(int index) {
    check(index);
    flush();
    return model_.rows[static_cast<std::size_t>(index)];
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
    scrollTo(index);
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
    if (!on) return;  // re-adding in the present order keeps the order
    const int top = top_row();
    const int row = selected_row();
    std::vector<std::string> rows = std::move(model_.rows);
    qt::sort_rows(rows, owner_->SortOrder());
    model_.replace(std::move(rows));
    restore(top, row);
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

  // Qt's view shows the focus on an entry only; an empty list that Tab
  // stops at would seem to have lost it. The system's list box draws its
  // focus rectangle where the first entry would be, and so does this one.
  void paintEvent(QPaintEvent* event) override {
    QListView::paintEvent(event);
    if (!hasFocus() || count() > 0) return;
    QStylePainter painter(viewport());
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.state |= QStyle::State_KeyboardFocusChange;
    focus.rect = QRect(0, 0, viewport()->width(), delegate_.height);
    focus.backgroundColor = palette().color(QPalette::Base);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }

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

TListBox::TListBox(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, list_impl(this, parent)) {
  qt::place(impl().widget, parent);
}

void TListBox::Clear() {
  view_of(*this).clear();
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

void TListBox::SetItemHeight(int height) {
  view_of(*this).set_item_height(height);
}

void TListBox::SetRedraw(bool on) {
  view_of(*this).set_redraw(on);
}

}  // namespace platform
