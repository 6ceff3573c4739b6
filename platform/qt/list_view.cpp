// The multi-column list as a QTreeView without a tree over a table of byte
// strings.
#include "platform/list_view.hpp"
#include "platform/common/c_string.hpp"

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeView>

#include "platform/application.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/display_text.hpp"

namespace platform {
namespace {

// The marking colour on a light background, and on a dark one: both keep a
// contrast ratio above 4.5:1 against the palette's base.
const QColor marked_on_light(0xA0, 0x00, 0x20);
const QColor marked_on_dark(0xFF, 0x9E, 0x80);

class RowModel : public QAbstractTableModel {
 public:
  explicit RowModel(const QWidget* view) : view_(view) {}

  std::vector<TListColumn> columns;
  std::vector<std::vector<std::string>> rows;
  std::vector<bool> marked;

  [[nodiscard]] int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
  }
  [[nodiscard]] int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns.size());
  }

  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
      case Qt::DisplayRole:
        return qt::to_display(rows[row][static_cast<std::size_t>(index.column())]);
      case Qt::FontRole:
        if (marked[row]) {
          QFont font = view_->font();
          font.setBold(true);
          return font;
        }
        return {};
      case Qt::ForegroundRole:
        if (marked[row]) {
          const bool dark_base = view_->palette().color(QPalette::Base).lightness() < 128;
          return dark_base ? marked_on_dark : marked_on_light;
        }
        return {};
      default:
        return {};
    }
  }

  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return qt::to_display(columns[static_cast<std::size_t>(section)].caption);
  }

  void reset_columns(const std::vector<TListColumn>& new_columns) {
    beginResetModel();
    columns = new_columns;
    rows.clear();
    marked.clear();
    endResetModel();
  }

  void clear() {
    beginResetModel();
    rows.clear();
    marked.clear();
    endResetModel();
  }

  void append(std::vector<std::string> cells, bool mark) {
    const int row = static_cast<int>(rows.size());
    beginInsertRows({}, row, row);
    rows.push_back(std::move(cells));
    marked.push_back(mark);
    endInsertRows();
  }

 private:
  const QWidget* view_;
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
    view.setColumnWidth(static_cast<int>(c), qt::scaled(columns[c].width, &view));
  }
}

int TListView::ColumnCount() const {
  return static_cast<int>(view_of(*this).model_.columns.size());
}

std::string TListView::ColumnCaption(int column) const {
  const auto& columns = view_of(*this).model_.columns;
  if (column < 0 || column >= static_cast<int>(columns.size())) return {};
  return columns[static_cast<std::size_t>(column)].caption;
}

void TListView::Clear() {
  view_of(*this).model_.clear();
}

void TListView::AddRow(const std::vector<std::string>& cells, bool marked) {
  RowModel& model = view_of(*this).model_;
  std::vector<std::string> stored(model.columns.size());
  for (std::size_t c = 0; c < stored.size() && c < cells.size(); ++c) {
    stored[c] = c_string_part(cells[c]);
  }
  model.append(std::move(stored), marked);
}

int TListView::RowCount() const {
  return static_cast<int>(view_of(*this).model_.rows.size());
}

std::string TListView::Cell(int row, int column) const {
  const RowModel& model = view_of(*this).model_;
  if (row < 0 || row >= static_cast<int>(model.rows.size())) {
    throw Exception("List index out of bounds (" + std::to_string(row) + ")");
  }
  const auto& cells = model.rows[static_cast<std::size_t>(row)];
  if (column < 0 || column >= static_cast<int>(cells.size())) return {};
  return cells[static_cast<std::size_t>(column)];
}

bool TListView::RowMarked(int row) const {
  const RowModel& model = view_of(*this).model_;
  if (row < 0 || row >= static_cast<int>(model.rows.size())) {
    throw Exception("List index out of bounds (" + std::to_string(row) + ")");
  }
  return model.marked[static_cast<std::size_t>(row)];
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
  if (row < 0 || row >= static_cast<int>(view.model_.rows.size())) {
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
