#include "platform/list_box.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/utf16.hpp"
#include "platform/clipboard.hpp"
#include "platform/common/entry_store.hpp"
#include "platform/common/list_box_entry.hpp"
#include "platform/win32/code_page_text.hpp"
#include "platform/win32/native.hpp"

namespace platform {
namespace {

// The control is a no-data list box (LBS_NODATA): it knows how many rows
// there are and which is selected, and asks its owner to draw each row in
// view. The entries themselves stay here, the list's own or a source's, so a
// list of millions costs the control nothing per entry; LB_SETCOUNT makes a
// source's rows in one step. It has no LBS_SORT either: the system's order
// follows the user's locale, while the list keeps the order it is given
// (SortOrder), so a sorted Add finds its place itself. The control keeps no
// strings, so LB_GETTEXT, LB_GETTEXTLEN and the type-ahead of the keyboard are
// answered here, as a list box with strings answers them.
struct ListBoxImpl : TWinControl::Impl {
  bool takes_focus() const override { return true; }
  KeyClaim claim_key(::WPARAM key) override;
  void command(WORD code) override;
  bool draw_item(const DRAWITEMSTRUCT& item) override;
  // A message to the control, before the system's procedure: true when answered.
  bool answer(::UINT message, ::WPARAM wparam, ::LPARAM lparam, ::LRESULT& result);

  [[nodiscard]] int count() const { return static_cast<int>(store.count()); }
  [[nodiscard]] std::string_view entry(int index) const {
    return store.entry(static_cast<std::size_t>(index));
  }
  [[nodiscard]] bool marked(int index) const {
    return store.marked(static_cast<std::size_t>(index));
  }
  void redraw_row(int index) const;
  void type_ahead(char typed);
  [[nodiscard]] bool shows_placeholder() const {
    return !list()->Placeholder().empty() && count() == 0;
  }
  ::LRESULT placeholder_message(::UINT message, ::WPARAM wparam, ::LPARAM lparam) const;
  void paint_placeholder(HDC dc) const;

  TListBox* list() const { return static_cast<TListBox*>(object); }

  EntryStore store;
  bool sorted = false;
};

// The system's procedure of the list box class, which the control's own
// messages go on to.
::WNDPROC system_list_proc = nullptr;
// Where an entry's text starts in its row.
constexpr int text_indent = 2;

ListBoxImpl& impl_of(const TListBox& list) {
  return static_cast<ListBoxImpl&>(list.impl());
}

[[noreturn]] void out_of_bounds(int index) {
  throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

// A boundary with the system: nothing may leave it as an exception.
::LRESULT CALLBACK list_proc(::HWND window, ::UINT message, ::WPARAM wparam, ::LPARAM lparam) {
  auto* list = reinterpret_cast<ListBoxImpl*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (list) {
    try {
      ::LRESULT result = 0;
      if (list->answer(message, wparam, lparam, result)) return result;
    } catch (...) {
      win32::handle_at_boundary(list->object);
      return 0;
    }
  }
  return ::CallWindowProcW(system_list_proc, window, message, wparam, lparam);
}

// The system's list has no copy of its own.
TWinControl::Impl::KeyClaim ListBoxImpl::claim_key(::WPARAM key) {
  if (::GetKeyState(VK_CONTROL) >= 0 || ::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_MENU) < 0 ||
      (key != 'C' && key != VK_INSERT)) {
    return KeyClaim::none;
  }
  const int index = static_cast<int>(::SendMessageW(hwnd, LB_GETCURSEL, 0, 0));
  if (index >= 0) {
    Application().Dispatch(list(),
                           [this, index] { Clipboard().SetAsText(std::string(entry(index))); });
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

bool ListBoxImpl::answer(::UINT message, ::WPARAM wparam, ::LPARAM lparam, ::LRESULT& result) {
  const int index = static_cast<int>(wparam);
  switch (message) {
    case LB_GETTEXTLEN:
      result = index >= 0 && index < count() ? static_cast<::LRESULT>(entry(index).size()) : LB_ERR;
      return true;
    case LB_GETTEXT: {
      if (index < 0 || index >= count()) {
        result = LB_ERR;
        return true;
      }
      const std::string_view text = entry(index);
      char* out = reinterpret_cast<char*>(lparam);
      std::memcpy(out, text.data(), text.size());
      out[text.size()] = '\0';
      result = static_cast<::LRESULT>(text.size());
      return true;
    }
    case WM_PAINT:
    case WM_SIZE:
      if (!shows_placeholder()) return false;
      result = placeholder_message(message, wparam, lparam);
      return true;
    case WM_CHAR:
      if (static_cast<unsigned char>(wparam) < 0x20) return false;
      type_ahead(win32::code_page_byte(static_cast<wchar_t>(wparam)));
      result = 0;
      return true;
    default:
      return false;
  }
}

// The system's list draws nothing where it has no entries; the hint goes
// there once the system has painted, within what it painted, so that a part
// painted again shows the hint as the whole did.
::LRESULT ListBoxImpl::placeholder_message(::UINT message, ::WPARAM wparam, ::LPARAM lparam) const {
  if (message == WM_SIZE) {
    // The hint is wrapped at the width.
    ::InvalidateRect(hwnd, nullptr, TRUE);
    return ::CallWindowProcW(system_list_proc, hwnd, message, wparam, lparam);
  }
  const HRGN painted = ::CreateRectRgn(0, 0, 0, 0);
  ::GetUpdateRgn(hwnd, painted, FALSE);
  const ::LRESULT result = ::CallWindowProcW(system_list_proc, hwnd, message, wparam, lparam);
  const HDC dc = ::GetDC(hwnd);
  ::SelectClipRgn(dc, painted);
  paint_placeholder(dc);
  ::ReleaseDC(hwnd, dc);
  ::DeleteObject(painted);
  return result;
}

// Greyed where the first entries would stand; UTF-8, since it names files
// as the caption does.
void ListBoxImpl::paint_placeholder(HDC dc) const {
  RECT area;
  ::GetClientRect(hwnd, &area);
  area.left += text_indent;
  area.right -= text_indent;
  const HGDIOBJ font = ::SelectObject(dc, win32::ui_font());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
  const std::wstring text = corvalin::to_wide(list()->Placeholder());
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_WORDBREAK | DT_NOPREFIX);
  ::SelectObject(dc, font);
}

// As a list box with strings does it: a typed character selects the next
// entry after the selected one (round to the start) that begins with it,
// without regard to case.
void ListBoxImpl::type_ahead(char typed) {
  const auto fold = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  const int total = count();
  const auto current = static_cast<int>(::SendMessageW(hwnd, LB_GETCURSEL, 0, 0));
  for (int step = 1; step <= total; ++step) {
    const int at = ((current < 0 ? -1 : current) + step) % total;
    const std::string_view text = entry(at);
    if (text.empty() || fold(text.front()) != fold(typed)) continue;
    if (at != current) {
      ::SendMessageW(hwnd, LB_SETCURSEL, static_cast<::WPARAM>(at), 0);
      command(LBN_SELCHANGE);
    }
    return;
  }
}

// Owner-drawn, from the entries kept here; a marked entry is bold, and
// everything else as the system draws a list's entry.
bool ListBoxImpl::draw_item(const DRAWITEMSTRUCT& item) {
  if (item.itemAction == ODA_FOCUS || item.itemID == static_cast<UINT>(-1)) {
    ::DrawFocusRect(item.hDC, &item.rcItem);
    return true;
  }
  const int row = static_cast<int>(item.itemID);
  if (row >= count()) return true;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const int own = win32::system_colour(colour);
  ::FillRect(item.hDC, &item.rcItem,
             ::GetSysColorBrush(selected  ? COLOR_HIGHLIGHT
                                : own < 0 ? COLOR_WINDOW
                                          : own));
  const std::string_view entry_bytes = entry(row);
  ::SetBkMode(item.hDC, TRANSPARENT);
  ::SetTextColor(item.hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const HGDIOBJ font =
      ::SelectObject(item.hDC, marked(row) ? win32::ui_bold_font() : win32::ui_font());
  RECT area = item.rcItem;
  area.left += text_indent;
  // A row shows no more than fits; the rest of a long entry is never drawn.
  const std::wstring text = win32::code_page_text(entry_bytes.substr(0, 4096));
  ::DrawTextW(item.hDC, text.data(), static_cast<int>(text.size()), &area,
              DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  ::SelectObject(item.hDC, font);
  if (item.itemState & ODS_FOCUS) ::DrawFocusRect(item.hDC, &item.rcItem);
  return true;
}

// Only a row in view is drawn again: an invalidation is a trip to the window
// system.
void ListBoxImpl::redraw_row(int index) const {
  RECT area;
  RECT client;
  RECT shown;
  if (::SendMessageW(hwnd, LB_GETITEMRECT, static_cast<::WPARAM>(index),
                     reinterpret_cast<::LPARAM>(&area)) != LB_ERR &&
      ::GetClientRect(hwnd, &client) && ::IntersectRect(&shown, &area, &client)) {
    ::InvalidateRect(hwnd, &shown, TRUE);
  }
}

}  // namespace

TListBox::TListBox(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<ListBoxImpl>()) {
  impl().attach(this, parent);
  const ::HWND window =
      impl().create_window(WS_EX_CLIENTEDGE, "LISTBOX",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY |
                               LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_NODATA);
  const auto previous = reinterpret_cast<::WNDPROC>(
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&list_proc)));
  if (previous != &list_proc) system_list_proc = previous;
}

void TListBox::Clear() {
  ListBoxImpl& list = impl_of(*this);
  list.store.clear();
  ::SendMessageW(list.hwnd, LB_RESETCONTENT, 0, 0);
}

void TListBox::SetSource(const TEntrySource* source) {
  Clear();
  if (!source) return;
  EntryStore::check_room(source->Count());
  ListBoxImpl& list = impl_of(*this);
  const auto result =
      ::SendMessageW(list.hwnd, LB_SETCOUNT, static_cast<::WPARAM>(source->Count()), 0);
  if (result == LB_ERR || result == LB_ERRSPACE) {
    Clear();
    throw Exception("Unable to insert a line");
  }
  list.store.set_source(source);
}

void backend::add_entry(TListBox& list_box, std::string_view stored) {
  ListBoxImpl& list = impl_of(list_box);
  list.store.take_source_entries();
  EntryStore::check_room(list.store.count() + 1);
  const std::size_t row =
      list.sorted ? list.store.place_of(stored, list_box.SortOrder()) : list.store.count();
  list.store.insert(row, std::string(stored));
  const auto result = ::SendMessageW(list.hwnd, LB_INSERTSTRING, static_cast<::WPARAM>(row), 0);
  if (result == LB_ERR || result == LB_ERRSPACE) {
    list.store.erase(row);
    throw Exception("Unable to insert a line");
  }
}

void backend::show_placeholder(TListBox& list) {
  ::InvalidateRect(list.impl().hwnd, nullptr, TRUE);
}

int TListBox::Count() const {
  return impl_of(*this).count();
}

std::string TListBox::Item(int index) const {
  const ListBoxImpl& list = impl_of(*this);
  if (index < 0 || index >= list.count()) out_of_bounds(index);
  return std::string(list.entry(index));
}

int TListBox::ItemIndex() const {
  const auto index = ::SendMessageW(impl().hwnd, LB_GETCURSEL, 0, 0);
  return index == LB_ERR ? -1 : static_cast<int>(index);
}

void TListBox::SetItemIndex(int index) {
  // The control ignores an index without an entry and keeps its selection;
  // such an index selects nothing.
  if (index < 0 || index >= Count()) index = -1;
  ::SendMessageW(impl().hwnd, LB_SETCURSEL, static_cast<::WPARAM>(index), 0);
}

bool TListBox::Selected(int index) const {
  if (index < 0 || index >= Count()) out_of_bounds(index);
  return ::SendMessageW(impl().hwnd, LB_GETSEL, static_cast<::WPARAM>(index), 0) > 0;
}

bool TListBox::Sorted() const {
  return impl_of(*this).sorted;
}

void TListBox::SetSorted(bool on) {
  ListBoxImpl& list = impl_of(*this);
  if (list.sorted == on) return;
  list.sorted = on;
  // Off keeps the present order, and a source orders its own entries.
  if (!on || list.store.source()) return;
  const auto top = ::SendMessageW(list.hwnd, LB_GETTOPINDEX, 0, 0);
  const int selected = ItemIndex();
  list.store.sort(SortOrder());
  if (selected >= 0) SetItemIndex(selected);
  ::SendMessageW(list.hwnd, LB_SETTOPINDEX, static_cast<::WPARAM>(top), 0);
  ::InvalidateRect(list.hwnd, nullptr, TRUE);
}

void TListBox::SetItemMarked(int index, bool marked) {
  ListBoxImpl& list = impl_of(*this);
  if (index < 0 || index >= list.count()) out_of_bounds(index);
  if (list.store.set_marked(static_cast<std::size_t>(index), marked)) list.redraw_row(index);
}

bool TListBox::ItemMarked(int index) const {
  const ListBoxImpl& list = impl_of(*this);
  if (index < 0 || index >= list.count()) out_of_bounds(index);
  return list.marked(index);
}

int TListBox::FitWidth() const {
  const ListBoxImpl& list = impl_of(*this);
  const int count = list.count();
  if (count == 0) return Width();
  const HDC dc = ::GetDC(list.hwnd);
  const HGDIOBJ before = ::SelectObject(dc, win32::ui_font());
  LONG widest = 0;
  for (int i = 0; i < count; ++i) {
    ::SelectObject(dc, list.marked(i) ? win32::ui_bold_font() : win32::ui_font());
    const std::wstring entry = win32::code_page_text(list.entry(i));
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, entry.data(), static_cast<int>(entry.size()), &extent);
    widest = std::max(widest, extent.cx);
  }
  ::SelectObject(dc, before);
  ::ReleaseDC(list.hwnd, dc);
  // The frame and a scroll bar shown: what the window has beyond its client area.
  RECT outer;
  RECT client;
  ::GetWindowRect(list.hwnd, &outer);
  ::GetClientRect(list.hwnd, &client);
  const int pixels = text_indent + static_cast<int>(widest) + (outer.right - outer.left) -
                     (client.right - client.left);
  return win32::unscale_up(pixels);
}

void TListBox::SetItemHeight(int height) {
  ::SendMessageW(impl().hwnd, LB_SETITEMHEIGHT, 0, win32::scale(height));
}

void TListBox::SetRedraw(bool on) {
  ::SendMessageW(impl().hwnd, WM_SETREDRAW, on, 0);
  if (on) ::RedrawWindow(impl().hwnd, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
}

}  // namespace platform
