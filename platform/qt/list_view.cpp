// The multi-column list as a QTreeView without a tree over a table of byte
// strings.
#include "platform/list_view.hpp"
#include "platform/common/c_string.hpp"

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeView>

#include <algorithm>
#include <optional>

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
  // In place of rows and marked while set.
  std::optional<TListView::RowSource> source;
  int source_count = 0;

  [[nodiscard]] int count() const { return source ? source_count : static_cast<int>(rows.size()); }
  [[nodiscard]] std::string cell(int row, int column) const {
    if (source) return std::string(c_string_part(source->cell(row, column)));
    const auto& cells = rows[static_cast<std::size_t>(row)];
    if (column < 0 || column >= static_cast<int>(cells.size())) return {};
    return cells[static_cast<std::size_t>(column)];
  }
  [[nodiscard]] bool is_marked(int row) const {
    if (source) return source->marked && source->marked(row);
    return marked[static_cast<std::size_t>(row)];
  }

  [[nodiscard]] int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : count();
  }
  [[nodiscard]] int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns.size());
  }

  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int row = index.row();
    switch (role) {
      case Qt::DisplayRole:
        return qt::to_display(cell(row, index.column()));
      case Qt::FontRole:
        if (is_marked(row)) {
          QFont font = view_->font();
          font.setBold(true);
          return font;
        }
        return {};
      case Qt::ForegroundRole:
        if (is_marked(row)) {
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
    source.reset();
    source_count = 0;
    endResetModel();
  }

  void clear() {
    beginResetModel();
    rows.clear();
    marked.clear();
    source.reset();
    source_count = 0;
    endResetModel();
  }

  void set_source(TListView::RowSource new_source) {
    beginResetModel();
    rows.clear();
    marked.clear();
    source = std::move(new_source);
    source_count = 0;
    endResetModel();
  }

  // Rows added or taken away at the end, the moved ones told to the view:
  // no reset, so the selection and the scroll position stay.
  void source_changed(int new_count, int unchanged) {
    if (!source) return;
    if (new_count > source_count) {
      beginInsertRows({}, source_count, new_count - 1);
      source_count = new_count;
      endInsertRows();
    } else if (new_count < source_count) {
      beginRemoveRows({}, new_count, source_count - 1);
      source_count = new_count;
      endRemoveRows();
    }
    const int first = std::max(unchanged, 0);
    if (first < source_count && !columns.empty()) {
      emit dataChanged(index(first, 0),
                       index(source_count - 1, static_cast<int>(columns.size()) - 1));
    }
  }

  void append(std::vector<std::string> cells, bool mark) {
    if (source) clear();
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
  return view_of(*this).model_.count();
}

std::string TListView::Cell(int row, int column) const {
  const RowModel& model = view_of(*this).model_;
  if (row < 0 || row >= model.count()) {
    throw Exception("List index out of bounds (" + std::to_string(row) + ")");
  }
  return model.cell(row, column);
}

bool TListView::RowMarked(int row) const {
  const RowModel& model = view_of(*this).model_;
  if (row < 0 || row >= model.count()) {
    throw Exception("List index out of bounds (" + std::to_string(row) + ")");
  }
  return model.is_marked(row);
}

void TListView::SetRowSource(RowSource source) {
  view_of(*this).model_.set_source(std::move(source));
}

void TListView::SourceRowsChanged(int count, int unchanged) {
  view_of(*this).model_.source_changed(count, unchanged);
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
  if (row < 0 || row >= view.model_.count()) {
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
