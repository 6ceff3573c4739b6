// The rows of the Qt list box as a QAbstractListModel for its view: the
// entry store (platform/common/entry_store.hpp), its changes told to the view.
#pragma once

#include <QAbstractListModel>
#include <QFont>
#include <QWidget>
#include <span>
#include <string>
#include <vector>

#include "platform/common/entry_store.hpp"
#include "platform/list_box.hpp"
#include "platform/qt/display_text.hpp"

namespace platform::qt {

class EntryModel : public QAbstractListModel {
 public:
  explicit EntryModel(const QWidget* view) : view_(view) {}

  [[nodiscard]] const EntryStore& store() const { return store_; }
  [[nodiscard]] int count() const { return static_cast<int>(store_.count()); }
  [[nodiscard]] std::string_view entry(int row) const {
    return store_.entry(static_cast<std::size_t>(row));
  }
  [[nodiscard]] bool marked(int row) const { return store_.marked(static_cast<std::size_t>(row)); }

  void set_marked(int row, bool on) {
    if (store_.set_marked(static_cast<std::size_t>(row), on)) {
      emit dataChanged(index(row), index(row), {Qt::FontRole});
    }
  }

  [[nodiscard]] int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : count();
  }

  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    if (role == Qt::FontRole && marked(index.row())) {
      QFont bold = view_->font();
      bold.setBold(true);
      return bold;
    }
    if (role != Qt::DisplayRole) return {};
    return to_display(entry(index.row()));
  }

  void set_source(const TEntrySource* source) {
    if (source == nullptr) {
      clear();
      return;
    }
    EntryStore::check_room(source->Count());  // before the view is told anything
    beginResetModel();
    store_.set_source(source);
    endResetModel();
  }

  void clear() {
    beginResetModel();
    store_.clear();
    endResetModel();
  }

  // The rows do not change: a source's become the model's own.
  void take_source_entries() { store_.take_source_entries(); }

  void append(std::vector<std::string>& entries) {
    if (entries.empty()) return;
    const int first = count();
    beginInsertRows({}, first, first + static_cast<int>(entries.size()) - 1);
    store_.append(entries);
    endInsertRows();
  }

  void insert_sorted(std::string entry, TListBox::TEntryLess less) {
    const std::size_t place = store_.place_of(entry, less);
    const int row = static_cast<int>(place);
    beginInsertRows({}, row, row);
    store_.insert(place, std::move(entry));
    endInsertRows();
  }

  // Qt's sort(column, order) stays as it is beside this one.
  using QAbstractListModel::sort;
  void sort(TListBox::TEntryLess less) {
    beginResetModel();
    store_.sort(less);
    endResetModel();
  }

  void merge(std::vector<std::string> batch, TListBox::TEntryLess less, std::span<int> follow) {
    beginResetModel();
    store_.merge(std::move(batch), less, follow);
    endResetModel();
  }

 private:
  const QWidget* view_;
  EntryStore store_;
};

}  // namespace platform::qt
