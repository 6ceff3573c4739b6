/*
 * Holds a list's entries in one of two ways: as strings of its own in rows_, or by reading them
 * from a source on demand. Marks are kept by row number in marks_, which may be shorter than the
 * list; rows past its end count as unmarked there. insert, erase, append, sort and merge work on
 * rows_ alone, so a source's entries have to be taken over with take_source_entries before them.
 * Sorting and merging drop the marks, since row numbers then mean other entries.
 */
#include "platform/common/entry_store.hpp"

#include <algorithm>
#include <iterator>
#include <limits>

#include "platform/application.hpp"
#include "platform/common/c_string.hpp"

namespace platform {

void EntryStore::check_room(std::size_t entries) {
  if (entries > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw Exception("Unable to insert a line");
  }
}

// The view points into the source or into rows_, so it must not be kept across a change to either.
std::string_view EntryStore::entry(std::size_t row) const {
  return source_ ? c_string_part(source_->Entry(row)) : std::string_view(rows_[row]);
}

bool EntryStore::marked(std::size_t row) const {
  return (row < marks_.size() && marks_[row]) || (source_ && source_->Marked(row));
}

// Returns whether marks_ changed. With marks_ empty, marking row 3 grows it to four and gives
// true, while unmarking row 3 gives false and grows nothing.
bool EntryStore::set_marked(std::size_t row, bool on) {
  if (row >= marks_.size()) {
    if (!on) return false;
    marks_.resize(row + 1);
  }
  if (marks_[row] == on) return false;
  marks_[row] = on;
  return true;
}

void EntryStore::set_source(const TEntrySource* source) {
  // Checked before clear, so that a source with too many entries throws and leaves the present
  // contents as they were.
  if (source) check_room(source->Count());
  clear();
  source_ = source;
}

void EntryStore::clear() {
  rows_ = {};
  marks_.clear();
  source_ = nullptr;
}

void EntryStore::take_source_entries() {
  if (!source_) return;
  std::vector<std::string> own;
  own.reserve(count());
  for (std::size_t row = 0; row < count(); ++row) {
    // entry still reads from the source here, which is why rows_ and source_ change only after the
    // loop.
    own.emplace_back(entry(row));
    if (source_->Marked(row)) {
      if (marks_.size() <= row) marks_.resize(row + 1);
      marks_[row] = true;
    }
  }
  rows_ = std::move(own);
  source_ = nullptr;
}

// rows_ must be in the order of less. An equal entry goes behind those present: "b" into a, b, b,
// c gives 3.
std::size_t EntryStore::place_of(std::string_view entry, TListBox::TEntryLess less) const {
  const auto place =
      std::upper_bound(rows_.begin(), rows_.end(), entry,
                       [less](std::string_view a, const std::string& b) { return less(a, b); });
  return static_cast<std::size_t>(place - rows_.begin());
}

void EntryStore::insert(std::size_t row, std::string entry) {
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(row), std::move(entry));
  // Marks behind the new row move along with their entries; a row past the end of marks_ has none
  // to move.
  if (row < marks_.size()) marks_.insert(marks_.begin() + static_cast<std::ptrdiff_t>(row), false);
}

void EntryStore::erase(std::size_t row) {
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
  if (row < marks_.size()) marks_.erase(marks_.begin() + static_cast<std::ptrdiff_t>(row));
}

void EntryStore::append(std::vector<std::string>& batch) {
  if (rows_.empty()) {
    // A fill: the batch becomes the rows without moving millions of entries.
    rows_.swap(batch);
  } else {
    std::move(batch.begin(), batch.end(), std::back_inserter(rows_));
  }
  // The caller gets its vector back empty in both cases.
  batch.clear();
}

void EntryStore::sort(TListBox::TEntryLess less) {
  std::stable_sort(rows_.begin(), rows_.end(), less);
  marks_.clear();
}

// rows_ must already be sorted by less; only the batch is sorted here.
void EntryStore::merge(std::vector<std::string> batch, TListBox::TEntryLess less,
                       std::span<int> follow) {
  std::stable_sort(batch.begin(), batch.end(), less);
  // An own row moves down by the batch's entries that go in front of it: those
  // below it, since one equal to it goes behind it.
  for (int& row : follow) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) continue;
    const auto& at = rows_[static_cast<std::size_t>(row)];
    // With rows a, c and batch b, c, a followed row 1 (c) has one batch entry below it and becomes
    // 2 in a, b, c, c. This has to be worked out before the merge moves the strings away.
    row += static_cast<int>(std::lower_bound(batch.begin(), batch.end(), at, less) - batch.begin());
  }
  std::vector<std::string> merged;
  merged.reserve(rows_.size() + batch.size());
  // On equal entries std::merge takes the first range's first.
  std::merge(std::make_move_iterator(rows_.begin()), std::make_move_iterator(rows_.end()),
             std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()),
             std::back_inserter(merged), less);
  rows_ = std::move(merged);
  marks_.clear();
}

}  // namespace platform
