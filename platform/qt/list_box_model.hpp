// The rows of the Qt list box: its entries' bytes (its own, or a source's
// served row by row as the view asks) and which are marked, as a
// QAbstractListModel for its QListView.
#pragma once

#include <QAbstractListModel>
#include <QFont>
#include <QWidget>
#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/application.hpp"
#include "platform/common/c_string.hpp"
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

  // The list's own entries; empty while a source is shown.
  std::vector<std::string> rows;
  // Marked rows by position; shorter than the rows when the last ones are unmarked.
  std::vector<bool> marks;

  [[nodiscard]] const TEntrySource* source() const { return source_; }

  [[nodiscard]] int count() const {
    return source_ ? static_cast<int>(source_->Count()) : static_cast<int>(rows.size());
  }

  [[nodiscard]] std::string_view entry(int row) const {
    const auto at = static_cast<std::size_t>(row);
    return source_ ? c_string_part(source_->Entry(at)) : std::string_view(rows[at]);
  }

  [[nodiscard]] bool marked(int row) const {
    const auto at = static_cast<std::size_t>(row);
    return (at < marks.size() && marks[at]) || (source_ && source_->Marked(at));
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

  // Shows the source's entries in place of any rows (nullptr: none).
  void set_source(const TEntrySource* source) {
    if (source && source->Count() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
      throw Exception("Unable to insert a line");
    }
    beginResetModel();
    rows = {};
    marks.clear();
    source_ = source;
    endResetModel();
  }

  // The source's entries become rows of the list's own, in the same places.
  void take_source_entries() {
    if (!source_) return;
    std::vector<std::string> own;
    own.reserve(static_cast<std::size_t>(count()));
    for (int row = 0; row < count(); ++row) own.emplace_back(entry(row));
    for (std::size_t row = 0; row < own.size(); ++row) {
      if (source_->Marked(row)) {
        if (marks.size() <= row) marks.resize(row + 1);
        marks[row] = true;
      }
    }
    rows = std::move(own);
    source_ = nullptr;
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
    source_ = nullptr;
    endResetModel();
  }

 private:
  const QWidget* view_;
  const TEntrySource* source_ = nullptr;
};

}  // namespace platform::qt
