// The rows of the Qt list box: its entries' bytes and which are marked, as
// a QAbstractListModel for its QListView.
#pragma once

#include <QAbstractListModel>
#include <QFont>
#include <QWidget>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/list_box.hpp"
#include "platform/qt/display_text.hpp"

namespace platform::qt {

// The entries in the list's sort order, equal entries in the order given.
inline void sort_rows(std::vector<std::string>& rows, TListBox::TEntryLess less) {
  std::stable_sort(rows.begin(), rows.end(), less);
}

class EntryModel : public QAbstractListModel {
 public:
  explicit EntryModel(const QWidget* view) : view_(view) {}

  std::vector<std::string> rows;
  // Marked rows by position; shorter than rows when the last ones are unmarked.
  std::vector<bool> marks;

  [[nodiscard]] bool marked(int row) const {
    return static_cast<std::size_t>(row) < marks.size() && marks[static_cast<std::size_t>(row)];
  }

  void set_marked(int row, bool on) {
    const auto at = static_cast<std::size_t>(row);
    if (at >= marks.size()) {
      if (!on) return;
      marks.resize(at + 1);
    }
    marks[at] = on;
    emit dataChanged(index(row), index(row), {Qt::FontRole});
  }

  [[nodiscard]] int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
  }

  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    if (role == Qt::FontRole && marked(index.row())) {
      QFont bold = view_->font();
      bold.setBold(true);
      return bold;
    }
    if (role != Qt::DisplayRole) return {};
    return to_display(rows[static_cast<std::size_t>(index.row())]);
  }

  void append(std::vector<std::string>& entries) {
    const int first = static_cast<int>(rows.size());
    beginInsertRows({}, first, first + static_cast<int>(entries.size()) - 1);
    if (rows.empty()) {
      // A fill: the batch becomes the rows without moving millions of entries.
      rows.swap(entries);
    } else {
      std::move(entries.begin(), entries.end(), std::back_inserter(rows));
    }
    endInsertRows();
  }

  // Behind every entry equal to it.
  void insert_sorted(std::string entry, TListBox::TEntryLess less) {
    const auto place = std::upper_bound(rows.begin(), rows.end(), entry, less);
    const int row = static_cast<int>(place - rows.begin());
    if (static_cast<std::size_t>(row) < marks.size()) marks.insert(marks.begin() + row, false);
    beginInsertRows({}, row, row);
    rows.insert(place, std::move(entry));
    endInsertRows();
  }

  void replace(std::vector<std::string> entries) {
    beginResetModel();
    rows = std::move(entries);
    marks.clear();
    endResetModel();
  }

 private:
  const QWidget* view_;
};

}  // namespace platform::qt
