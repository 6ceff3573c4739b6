#include "platform/list_box.hpp"

#include <algorithm>
#include <string>

#include "core/utf16.hpp"
#include "platform/common/list_box_entry.hpp"
#include "platform/win32/native.hpp"

namespace platform {
namespace {

// The control has no LBS_SORT: the system's own order follows the user's
// locale, while the list keeps the order it is given (SortOrder). A sorted
// Add finds the place itself and inserts there.
struct ListBoxImpl : TWinControl::Impl {
  bool takes_focus() const override { return true; }
  void command(WORD code) override;
  bool draw_item(const DRAWITEMSTRUCT& item) override;

  [[nodiscard]] int count() const {
    return static_cast<int>(::SendMessageA(hwnd, LB_GETCOUNT, 0, 0));
  }
  [[nodiscard]] std::string text(int index) const;
  [[nodiscard]] int sorted_place(const std::string& entry) const;
  [[nodiscard]] bool shows_placeholder() const {
    return !list()->Placeholder().empty() && count() == 0;
  }
  void paint_placeholder(HDC dc) const;

  TListBox* list() const { return static_cast<TListBox*>(object); }

  bool sorted = false;
};

// A marked entry's item data; it moves with the entry when others go in ahead.
constexpr ::LPARAM marked_data = 1;
// Where an entry's text starts in its row.
constexpr int text_indent = 2;

ListBoxImpl& impl_of(const TListBox& list) {
  return static_cast<ListBoxImpl&>(list.impl());
}

// The system's list procedure, which every list shares.
::WNDPROC system_list_proc = nullptr;

// The system's list draws nothing where it has no entries; the hint goes
// there once the system has painted, within what it painted, so that a part
// painted again shows the hint as the whole did.
::LRESULT CALLBACK list_proc(::HWND window, ::UINT message, ::WPARAM wparam, ::LPARAM lparam) {
  if (message != WM_PAINT && message != WM_SIZE) {
    return ::CallWindowProcA(system_list_proc, window, message, wparam, lparam);
  }
  auto* control = reinterpret_cast<TWinControl::Impl*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  const auto* list = static_cast<const ListBoxImpl*>(control);
  if (!list || !list->shows_placeholder()) {
    return ::CallWindowProcA(system_list_proc, window, message, wparam, lparam);
  }
  if (message == WM_SIZE) {
    // The hint is wrapped at the width.
    ::InvalidateRect(window, nullptr, TRUE);
    return ::CallWindowProcA(system_list_proc, window, message, wparam, lparam);
  }
  const HRGN painted = ::CreateRectRgn(0, 0, 0, 0);
  ::GetUpdateRgn(window, painted, FALSE);
  const ::LRESULT result = ::CallWindowProcA(system_list_proc, window, message, wparam, lparam);
  const HDC dc = ::GetDC(window);
  ::SelectClipRgn(dc, painted);
  list->paint_placeholder(dc);
  ::ReleaseDC(window, dc);
  ::DeleteObject(painted);
  return result;
}

// Greyed where the first entries would stand; UTF-8, since it names files
// as the caption does.
void ListBoxImpl::paint_placeholder(HDC dc) const {
  RECT area;
  ::GetClientRect(hwnd, &area);
  area.left += 2;
  area.right -= 2;
  const HGDIOBJ font = ::SelectObject(dc, win32::ui_font());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
  const std::wstring text = corvalin::to_wide(list()->Placeholder());
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_WORDBREAK | DT_NOPREFIX);
  ::SelectObject(dc, font);
}

[[noreturn]] void out_of_bounds(int index) {
  throw Exception("List index out of bounds (" + std::to_string(index) + ")");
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
  area.left += text_indent;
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
  const ::HWND window = impl().hwnd;
  const auto system = reinterpret_cast<::WNDPROC>(
      ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&list_proc)));
  if (!system_list_proc) system_list_proc = system;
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

void backend::show_placeholder(TListBox& list) {
  ::InvalidateRect(list.impl().hwnd, nullptr, TRUE);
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

int TListBox::FitWidth() const {
  const ListBoxImpl& list = impl_of(*this);
  const int count = list.count();
  if (count == 0) return Width();
  const HDC dc = ::GetDC(list.hwnd);
  const HGDIOBJ before = ::SelectObject(dc, win32::ui_font());
  LONG widest = 0;
  for (int i = 0; i < count; ++i) {
    const bool marked =
        ::SendMessageA(list.hwnd, LB_GETITEMDATA, static_cast<::WPARAM>(i), 0) == marked_data;
    ::SelectObject(dc, marked ? win32::ui_bold_font() : win32::ui_font());
    const std::string entry = list.text(i);
    SIZE extent{};
    ::GetTextExtentPoint32A(dc, entry.data(), static_cast<int>(entry.size()), &extent);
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
  ::SendMessageA(impl().hwnd, LB_SETITEMHEIGHT, 0, win32::scale(height));
}

void TListBox::SetRedraw(bool on) {
  ::SendMessageA(impl().hwnd, WM_SETREDRAW, on, 0);
  if (on) ::RedrawWindow(impl().hwnd, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
}

}  // namespace platform
