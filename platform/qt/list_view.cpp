// The multi-column list as a QTreeView without a tree over a table of byte
// strings.
#include "platform/list_view.hpp"

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

#include "platform/application.hpp"
#include "platform/common/row_store.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/display_text.hpp"

namespace platform {
namespace {

QColor qcolour(Rgb colour) {
  return {colour.red, colour.green, colour.blue};
}

// The row store (platform/common/row_store.hpp) as a table model, its
// changes told to the view.
class RowModel : public QAbstractTableModel {
 public:
  explicit RowModel(const QTreeView* view) : view_(view) {}

  RowStore store;

  [[nodiscard]] int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : store.count();
  }
  [[nodiscard]] int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(store.columns().size());
  }

  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int row = index.row();
    switch (role) {
      case Qt::DisplayRole:
        return shown(index);
      case Qt::ToolTipRole:
        if (keeps_end(index.column())) {
          const QString whole = qt::to_display(store.cell(row, index.column()));
          if (shown(index) != whole) return whole;
        }
        return {};
      case Qt::FontRole:
        if (store.marked(row)) {
          QFont font = view_->font();
          font.setBold(true);
          return font;
        }
        return {};
      case Qt::ForegroundRole:
        if (store.marked(row)) {
          const QColor base = view_->palette().color(QPalette::Base);
          return qcolour(marked_text_colour(Rgb{static_cast<unsigned char>(base.red()),
                                                static_cast<unsigned char>(base.green()),
                                                static_cast<unsigned char>(base.blue())}));
        }
        return {};
      default:
        return {};
    }
  }

  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return qt::to_display(store.caption(section));
  }

  [[nodiscard]] bool keeps_end(int column) const {
    return column >= 0 && column < static_cast<int>(store.columns().size()) &&
           store.columns()[static_cast<std::size_t>(column)].keep_end;
  }

  // The cell as the view draws it. The view cuts a text at its end; a column
  // that keeps the end gets its text cut at the start already, to the width
  // the style gives the text (QCommonStyle's margins).
  [[nodiscard]] QString shown(const QModelIndex& index) const {
    QString text = qt::to_display(store.cell(index.row(), index.column()));
    if (!keeps_end(index.column())) return text;
    QFont font = view_->font();
    font.setBold(store.marked(index.row()));
    const int margin =
        view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
    const int room = view_->columnWidth(index.column()) - 2 * margin;
    return QFontMetrics(font).elidedText(text, Qt::ElideLeft, std::max(room, 0));
  }

  void reset_columns(const std::vector<TListColumn>& columns) {
    beginResetModel();
    store.set_columns(columns);
    endResetModel();
  }

  void clear() {
    beginResetModel();
    store.clear();
    endResetModel();
  }

  void set_source(TListView::RowSource source) {
    beginResetModel();
    store.set_source(std::move(source));
    endResetModel();
  }

  // Rows added or taken away at the end, the moved ones told to the view:
  // no reset, so the selection and the scroll position stay.
  void source_changed(int new_count, int unchanged) {
    if (!store.has_source()) return;
    const int old_count = store.count();
    if (new_count > old_count) {
      beginInsertRows({}, old_count, new_count - 1);
      store.set_source_count(new_count);
      endInsertRows();
    } else if (new_count < old_count) {
      beginRemoveRows({}, new_count, old_count - 1);
      store.set_source_count(new_count);
      endRemoveRows();
    }
    const int first = std::max(unchanged, 0);
    const int columns = static_cast<int>(store.columns().size());
    if (first < new_count && columns > 0) {
      emit dataChanged(index(first, 0), index(new_count - 1, columns - 1));
    }
  }

  void append(const std::vector<std::string>& cells, bool mark) {
    if (store.has_source()) clear();
    const int row = store.count();
    beginInsertRows({}, row, row);
    store.append(cells, mark);
    endInsertRows();
  }

 private:
  const QTreeView* view_;
};

class TableView : public QTreeView {
 public:
  explicit TableView(QWidget* parent, TListView* list)
      : QTreeView(parent), model_(this), list_(list) {
    setModel(&model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(true);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, [this](int column) { column_click(column); });
    // A narrower or wider column cuts its kept-end cells anew.
    connect(header(), &QHeaderView::sectionResized, [this](int column) {
      if (model_.keeps_end(column) && model_.rowCount({}) > 0) {
        emit model_.dataChanged(model_.index(0, column),
                                model_.index(model_.rowCount({}) - 1, column));
      }
    });
    connect(this, &QTreeView::doubleClicked,
            [this](const QModelIndex& index) { activate(index.row()); });
  }

  void column_click(int column) {
    TListView* list = list_;
    Application().Dispatch(list, [list, column] {
      if (list->OnColumnClick) list->OnColumnClick(list, column);
    });
  }
  void activate(int row) {
    if (row < 0) return;
    TListView* list = list_;
    Application().Dispatch(list, [list, row] {
      if (list->OnRowActivate) list->OnRowActivate(list, row);
    });
  }

  RowModel model_;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
      activate(currentIndex().row());
      return;
    }
    QTreeView::keyPressEvent(event);
  }

 private:
  TListView* list_;
};

TableView& view_of(const TListView& list) {
  // The cast is unchecked and holds because the constructor below makes the widget a TableView.
  return *static_cast<TableView*>(list.impl().widget.data());
}

}  // namespace

TListView::TListView(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<TWinControl::Impl>(
                             new TableView(qt::container_of(parent), this))) {
  qt::place(impl().widget, parent);
}

void TListView::SetColumns(const std::vector<TListColumn>& columns) {
  TableView& view = view_of(*this);
  view.model_.reset_columns(columns);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    // Widths are set after the reset, since the header has no section for a column until the model
    // reports it.
    view.setColumnWidth(static_cast<int>(c), qt::scaled(columns[c].width, &view));
  }
}

int TListView::ColumnCount() const {
  return static_cast<int>(view_of(*this).model_.store.columns().size());
}

std::string TListView::ColumnCaption(int column) const {
  return view_of(*this).model_.store.caption(column);
}

void TListView::Clear() {
  view_of(*this).model_.clear();
}

void TListView::AddRow(const std::vector<std::string>& cells, bool marked) {
  view_of(*this).model_.append(cells, marked);
}

int TListView::RowCount() const {
  return view_of(*this).model_.store.count();
}

std::string TListView::Cell(int row, int column) const {
  const RowStore& store = view_of(*this).model_.store;
  return store.cell(store.checked(row), column);
}

bool TListView::RowMarked(int row) const {
  const RowStore& store = view_of(*this).model_.store;
  return store.marked(store.checked(row));
}

void TListView::SetRowSource(RowSource source) {
  view_of(*this).model_.set_source(std::move(source));
}

void TListView::SourceRowsChanged(int count, int unchanged) {
  view_of(*this).model_.source_changed(count, unchanged);
}

void TListView::SetSortMark(int column, bool ascending) {
  QHeaderView* header = view_of(*this).header();
  header->setSortIndicatorShown(column >= 0);
  header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TListView::SetRedraw(bool on) {
  view_of(*this).setUpdatesEnabled(on);
}

int TListView::Selected() const {
  const TableView& view = view_of(*this);
  const QModelIndexList rows = view.selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

void TListView::SetSelected(int row) {
  TableView& view = view_of(*this);
  if (row < 0 || row >= view.model_.store.count()) {
    view.clearSelection();
    return;
  }
  view.setCurrentIndex(view.model_.index(row, 0));
}

void TListView::ClickColumn(int column) {
  view_of(*this).column_click(column);
}

void TListView::ActivateRow(int row) {
  view_of(*this).activate(row);
}

}  // namespace platform
