#include "platform/list_box.hpp"

#include <string>

#include "platform/clipboard.hpp"
#include "platform/common/list_box_entry.hpp"
#include "platform/win32/native.hpp"

namespace platform {
namespace {

// The control has no LBS_SORT: the system's own order follows the user's
// locale, while the list keeps the order it is given (SortOrder). A sorted
// Add finds the place itself and inserts there.
struct ListBoxImpl : TWinControl::Impl {
  bool takes_focus() const override { return true; }
  KeyClaim claim_key(::WPARAM key) override;
  void command(WORD code) override;
  bool draw_item(const DRAWITEMSTRUCT& item) override;

  [[nodiscard]] int count() const {
    return static_cast<int>(::SendMessageA(hwnd, LB_GETCOUNT, 0, 0));
  }
  [[nodiscard]] std::string text(int index) const;
  [[nodiscard]] int sorted_place(const std::string& entry) const;

  TListBox* list() const { return static_cast<TListBox*>(object); }

  bool sorted = false;
};

// A marked entry's item data; it moves with the entry when others go in ahead.
constexpr ::LPARAM marked_data = 1;

ListBoxImpl& impl_of(const TListBox& list) {
  return static_cast<ListBoxImpl&>(list.impl());
}

[[noreturn]] void out_of_bounds(int index) {
  throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

// The system's list has no copy of its own.
TWinControl::Impl::KeyClaim ListBoxImpl::claim_key(::WPARAM key) {
  if (::GetKeyState(VK_CONTROL) >= 0 || ::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_MENU) < 0 ||
      (key != 'C' && key != VK_INSERT)) {
    return KeyClaim::none;
  }
  const int index = static_cast<int>(::SendMessageA(hwnd, LB_GETCURSEL, 0, 0));
  if (index >= 0) {
    Application().Dispatch(list(), [this, index] { Clipboard().SetAsText(text(index)); });
  }
  return KeyClaim::used;
}

void ListBoxImpl::command(WORD code) {
  // The system sends LBN_SELCHANGE for the user's selections only (also a
  // click on the selected entry), never for LB_SETCURSEL.
  if (code != LBN_SELCHANGE) return;
  Application().Dispatch(list(), [this] {
    if (list()->OnClick) list()->OnClick(list());
  });
}

// Owner-drawn only so that a marked entry can be bold: everything else as the
// system draws a list's entry.
bool ListBoxImpl::draw_item(const DRAWITEMSTRUCT& item) {
  if (item.itemAction == ODA_FOCUS || item.itemID == static_cast<UINT>(-1)) {
    ::DrawFocusRect(item.hDC, &item.rcItem);
    return true;
  }
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const int own = win32::system_colour(colour);
  ::FillRect(item.hDC, &item.rcItem,
             ::GetSysColorBrush(selected  ? COLOR_HIGHLIGHT
                                : own < 0 ? COLOR_WINDOW
                                          : own));
  const std::string entry = text(static_cast<int>(item.itemID));
  ::SetBkMode(item.hDC, TRANSPARENT);
  ::SetTextColor(item.hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const HGDIOBJ font = ::SelectObject(item.hDC, item.itemData == static_cast<ULONG_PTR>(marked_data)
                                                    ? win32::ui_bold_font()
                                                    : win32::ui_font());
  RECT area = item.rcItem;
  area.left += 2;
  ::DrawTextA(item.hDC, entry.data(), static_cast<int>(entry.size()), &area,
              DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  ::SelectObject(item.hDC, font);
  if (item.itemState & ODS_FOCUS) ::DrawFocusRect(item.hDC, &item.rcItem);
  return true;
}

std::string ListBoxImpl::text(int index) const {
  const auto length = ::SendMessageA(hwnd, LB_GETTEXTLEN, static_cast<::WPARAM>(index), 0);
  if (length == LB_ERR) out_of_bounds(index);
  std::string entry(static_cast<std::size_t>(length) + 1, '\0');
  const auto copied = ::SendMessageA(hwnd, LB_GETTEXT, static_cast<::WPARAM>(index),
                                     reinterpret_cast<::LPARAM>(entry.data()));
  if (copied == LB_ERR) out_of_bounds(index);
  entry.resize(static_cast<std::size_t>(copied));
  return entry;
}

// Behind every entry that does not sort after the new one, so that equal
// entries keep the order they were added in.
int ListBoxImpl::sorted_place(const std::string& entry) const {
  int low = 0;
  int high = count();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (list()->SortOrder()(entry, text(middle))) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

}  // namespace

TListBox::TListBox(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<ListBoxImpl>()) {
  impl().attach(this, parent);
  impl().create_window(WS_EX_CLIENTEDGE, "LISTBOX",
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY |
                           LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
}

void TListBox::Clear() {
  ::SendMessageA(impl().hwnd, LB_RESETCONTENT, 0, 0);
}

void backend::add_entry(TListBox& list_box, std::string_view entry) {
  ListBoxImpl& list = impl_of(list_box);
  const std::string stored(entry);
  const auto result = list.sorted ? ::SendMessageA(list.hwnd, LB_INSERTSTRING,
                                                   static_cast<::WPARAM>(list.sorted_place(stored)),
                                                   reinterpret_cast<::LPARAM>(stored.c_str()))
                                  : ::SendMessageA(list.hwnd, LB_ADDSTRING, 0,
                                                   reinterpret_cast<::LPARAM>(stored.c_str()));
  if (result == LB_ERR || result == LB_ERRSPACE) throw Exception("Unable to insert a line");
}

int TListBox::Count() const {
  return impl_of(*this).count();
}

std::string TListBox::Item(int index) const {
  const ListBoxImpl& list = impl_of(*this);
  if (index < 0 || index >= list.count()) out_of_bounds(index);
  return list.text(index);
}

int TListBox::ItemIndex() const {
  const auto index = ::SendMessageA(impl().hwnd, LB_GETCURSEL, 0, 0);
  return index == LB_ERR ? -1 : static_cast<int>(index);
}

void TListBox::SetItemIndex(int index) {
  // The control ignores an index without an entry and keeps its selection;
  // such an index selects nothing.
  if (index < 0 || index >= Count()) index = -1;
  ::SendMessageA(impl().hwnd, LB_SETCURSEL, static_cast<::WPARAM>(index), 0);
}

bool TListBox::Selected(int index) const {
  const auto state = ::SendMessageA(impl().hwnd, LB_GETSEL, static_cast<::WPARAM>(index), 0);
  if (state == LB_ERR) out_of_bounds(index);
  return state > 0;
}

bool TListBox::Sorted() const {
  return impl_of(*this).sorted;
}

void TListBox::SetSorted(bool on) {
  ListBoxImpl& list = impl_of(*this);
  if (list.sorted == on) return;
  const int count = list.count();
  std::vector<std::string> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) entries.push_back(list.text(i));
  const auto top = ::SendMessageA(list.hwnd, LB_GETTOPINDEX, 0, 0);
  const int selected = ItemIndex();
  list.sorted = on;
  SetRedraw(false);
  try {
    Clear();
    for (const std::string& entry : entries) Add(entry);
  } catch (...) {
    SetRedraw(true);
    throw;
  }
  if (selected >= 0) SetItemIndex(selected);
  ::SendMessageA(list.hwnd, LB_SETTOPINDEX, static_cast<::WPARAM>(top), 0);
  SetRedraw(true);
}

void TListBox::SetItemMarked(int index, bool marked) {
  const ListBoxImpl& list = impl_of(*this);
  if (index < 0 || index >= list.count()) out_of_bounds(index);
  ::SendMessageA(list.hwnd, LB_SETITEMDATA, static_cast<::WPARAM>(index), marked ? marked_data : 0);
  RECT area;
  RECT client;
  RECT shown;
  // Only a row in view is drawn again: an invalidation is a trip to the
  // window system, and a load may mark a hundred thousand rows.
  if (::SendMessageA(list.hwnd, LB_GETITEMRECT, static_cast<::WPARAM>(index),
                     reinterpret_cast<::LPARAM>(&area)) != LB_ERR &&
      ::GetClientRect(list.hwnd, &client) && ::IntersectRect(&shown, &area, &client)) {
    ::InvalidateRect(list.hwnd, &shown, TRUE);
  }
}

bool TListBox::ItemMarked(int index) const {
  const ListBoxImpl& list = impl_of(*this);
  if (index < 0 || index >= list.count()) out_of_bounds(index);
  return ::SendMessageA(list.hwnd, LB_GETITEMDATA, static_cast<::WPARAM>(index), 0) == marked_data;
}

void TListBox::SetItemHeight(int height) {
  ::SendMessageA(impl().hwnd, LB_SETITEMHEIGHT, 0, win32::scale(height));
}

void TListBox::SetRedraw(bool on) {
  ::SendMessageA(impl().hwnd, WM_SETREDRAW, on, 0);
  if (on) ::RedrawWindow(impl().hwnd, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
}

}  // namespace platform
