// A list of 8-bit text entries with one selectable entry. Ctrl+C (and
// Ctrl+Insert) in the list puts the selected entry's bytes on the clipboard
// as plain text; a clipboard that cannot be opened fails with "Cannot open
// clipboard" into the application's handler.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/control.hpp"

namespace platform {

// Entries a list shows without keeping them: asked for only for the rows in
// view and for what the program reads, so a list of millions costs what is
// on screen. Each is shown as Add stores it, up to its first byte 0.
class TEntrySource {
 public:
  virtual ~TEntrySource() = default;
  [[nodiscard]] virtual std::size_t Count() const = 0;
  [[nodiscard]] virtual std::string_view Entry(std::size_t index) const = 0;
  // Drawn marked (see SetItemMarked).
  [[nodiscard]] virtual bool Marked(std::size_t /*index*/) const { return false; }
};

class TListBox : public TWinControl {
 public:
  TListBox(TComponent* owner, TWinControl* parent);

  // Drops the entries and any source.
  void Clear();
  // Shows the source's entries, in its order, in place of the list's own;
  // the selection goes. The source must not change while shown: after a
  // change, set it again. Sorted does not reorder a source's entries (its
  // owner orders them), and Add first copies them into the list's own.
  // nullptr is Clear. Fails with "Unable to insert a line" for more entries
  // than an int counts.
  void SetSource(const TEntrySource* source);
  // Stores the entry up to its first byte 0; appended, or with Sorted on put
  // at its place in the sorted order (behind entries that compare equal).
  // Fails with "Unable to insert a line" when the control refuses it.
  void Add(std::string_view entry);
  [[nodiscard]] int Count() const;
  // Fails with "List index out of bounds (%d)" for an index without an entry.
  [[nodiscard]] std::string Item(int index) const;

  // -1 when nothing is selected.
  [[nodiscard]] int ItemIndex() const;
  // Selects the entry and scrolls it into view; an index without an entry
  // selects nothing and reports nothing. Raises no OnClick.
  void SetItemIndex(int index);
  // Fails with "List index out of bounds (%d)" for an index without an entry.
  [[nodiscard]] bool Selected(int index) const;

  // In the order SortOrder gives. Changing it adds the entries again in their
  // present order, so on sorts them and off keeps their order; top entry and
  // selection are kept by position.
  [[nodiscard]] bool Sorted() const;
  void SetSorted(bool on);

  // less(a, b): a goes in front of b. The order is the window's to choose
  // (it matches the command-line tool's); until one is set, bytes by value.
  // Setting another on a sorted list sorts the entries again.
  using TEntryLess = bool (*)(std::string_view a, std::string_view b);
  [[nodiscard]] TEntryLess SortOrder() const { return less_; }
  void SetSortOrder(TEntryLess less);  // nullptr: bytes by value

  // Marks the entry (drawn in bold, so the mark does not rest on colour)
  // without changing its text. Marks belong to positions: Clear, changing
  // Sorted, and adds that go in ahead of a marked entry of a sorted list may
  // drop them; a source's entries are marked as its Marked says. Both fail
  // with "List index out of bounds (%d)" for an index without an entry.
  void SetItemMarked(int index, bool marked);
  [[nodiscard]] bool ItemMarked(int index) const;

  // The width (96 dpi pixels) at which the list shows its widest entry
  // whole, a marked one in bold: the entry's text with the list's margins,
  // its frame and a scroll bar it shows. Its present width when it is empty.
  [[nodiscard]] int FitWidth() const;

  void SetItemHeight(int height);
  void SetRedraw(bool on);

  // A hint drawn greyed, wrapped at the list's width, while the list has no
  // entries; never an entry, nor part of what the list reads back. "" removes it.
  void SetPlaceholder(const std::string& text);
  [[nodiscard]] const std::string& Placeholder() const { return placeholder_; }

  // Raised after every selection the user makes (click, also on the selected
  // entry; navigation keys; type-ahead), never by the program's own calls.
  TNotifyEvent OnClick;

 private:
  static bool ByValue(std::string_view a, std::string_view b) { return a < b; }

  TEntryLess less_ = &ByValue;
  std::string placeholder_;
};

}  // namespace platform
