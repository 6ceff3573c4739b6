#include "platform/list_box.hpp"
#include "platform/common/c_string.hpp"

#include "platform/common/list_box_entry.hpp"

namespace platform {

// The system's list box stores C strings, so an entry ends at its first byte
// 0 on every backend.
void TListBox::Add(std::string_view entry) {
  backend::add_entry(*this, c_string_part(entry));
}

void TListBox::SetPlaceholder(const std::string& text) {
  if (text == placeholder_) return;
  placeholder_ = text;
  backend::show_placeholder(*this);
}

void TListBox::SetSortOrder(TEntryLess less) {
  if (less == nullptr) less = &ByValue;
  if (less == less_) return;
  if (!Sorted()) {
    less_ = less;
    return;
  }
  // Off keeps the present order, and on sorts it by the new one.
  SetSorted(false);
  less_ = less;
  SetSorted(true);
}

}  // namespace platform
