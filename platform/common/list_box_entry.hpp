// What each backend supplies for TListBox::Add, which has cut the entry to
// what is stored, and for TListBox::SetPlaceholder, which has kept the text.
#pragma once

#include <string_view>

#include "platform/list_box.hpp"

namespace platform::backend {

// Appends the entry, or with Sorted on puts it at its place in
// list.SortOrder() behind entries that compare equal. Fails with "Unable to
// insert a line" when the control refuses it.
void add_entry(TListBox& list, std::string_view stored);

// Draws list.Placeholder() anew: shown while the list is empty.
void show_placeholder(TListBox& list);

}  // namespace platform::backend
