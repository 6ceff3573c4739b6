// The entries of a list box, its own or a source's, and which are marked:
// what both backends' list boxes draw, read back and keep in order. The
// backends tell their controls what changed; the store knows no control.
//
// Equal entries keep the order they came in, whichever way they come: one
// goes behind every entry equal to it (std::upper_bound), many are sorted
// stably (std::stable_sort) and merged with those there first (std::merge).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/list_box.hpp"

namespace platform {

class EntryStore {
 public:
  // Fails with "Unable to insert a line" for more entries than an int counts.
  static void check_room(std::size_t entries);

  [[nodiscard]] std::size_t count() const { return source_ ? source_->Count() : rows_.size(); }
  // Up to its first byte 0; row < count().
  [[nodiscard]] std::string_view entry(std::size_t row) const;
  [[nodiscard]] bool marked(std::size_t row) const;
  // False when the row was already so.
  bool set_marked(std::size_t row, bool on);

  [[nodiscard]] const TEntrySource* source() const { return source_; }
  // The source's entries in place of the own ones, which go, as the marks do
  // (nullptr: none). Fails with "Unable to insert a line", changing nothing,
  // for more entries than an int counts.
  void set_source(const TEntrySource* source);
  void clear();
  // A source's entries and marks become own ones, in the same places, so
  // that an entry can be added to them.
  void take_source_entries();

  // The row an entry added to the sorted own entries takes.
  [[nodiscard]] std::size_t place_of(std::string_view entry, TListBox::TEntryLess less) const;
  // At row <= count() of the own entries; a later mark moves down with its entry.
  void insert(std::size_t row, std::string entry);
  void erase(std::size_t row);
  // Behind the own entries; an empty list takes the batch without copying it.
  void append(std::vector<std::string>& batch);
  // The own entries in less order. Marks go: they belong to positions.
  void sort(TListBox::TEntryLess less);
  // The batch, in the order it was added, into the own entries sorted by
  // less. Each row in `follow` (-1: none) becomes the row its entry moved to.
  // Marks go.
  void merge(std::vector<std::string> batch, TListBox::TEntryLess less, std::span<int> follow);

 private:
  std::vector<std::string> rows_;
  // By position; shorter than the rows when the last ones are unmarked.
  std::vector<bool> marks_;
  const TEntrySource* source_ = nullptr;
};

}  // namespace platform
