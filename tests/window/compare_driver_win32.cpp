// The compare driver on Win32: the controls found among the window's
// children by class, clicks sent as BM_CLICK, the ListView's own texts, and
// the marking asked of the list's custom drawing as the list asks for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <string_view>

#include "compare_driver.hpp"
#include "platform/win32/native.hpp"
#include "ui/Unit1.hpp"
#include "window_driver.hpp"

#include <commctrl.h>

#include "../win32/message_pump.hpp"
#include "../win32/system_text.hpp"

namespace corvalin_test::compare {

namespace {

using platform::win32::native;

std::string class_of(::HWND window) {
  char name[64] = {};
  ::GetClassNameA(window, name, sizeof name);
  return name;
}

std::string kind(::HWND window) {
  std::string name = class_of(window);
  if (name == WC_LISTVIEWA) return "list";
  if (name != "Button") return name;
  const auto type = ::GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX ? "check box" : "button";
}

struct Search {
  std::string kind;
  ::HWND found = nullptr;
};

BOOL CALLBACK find_kind(::HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (kind(window) != search->kind) return TRUE;
  search->found = window;
  return FALSE;
}

// The first child of the compare window of that kind.
::HWND child(const std::string& wanted) {
  Search search{wanted};
  ::EnumChildWindows(native(form().Handle()), find_kind, reinterpret_cast<LPARAM>(&search));
  EXPECT_TRUE(search.found) << "no " << wanted;
  return search.found;
}

// Texts as the controls give them to a program that reads Unicode.
std::string cell(::HWND list, int row, int column) {
  wchar_t text[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return corvalin_test::system_utf8(text);
}

int column_count(::HWND list) {
  const auto header = reinterpret_cast<::HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
  return static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
}

// As the user reads it, without the access-key mark.
std::string menu_text(::HMENU menu, int position) {
  char text[64] = {};
  ::GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return window::without_access_keys(text);
}

::HMENU bar() {
  return ::GetMenu(native(Form1->Handle()));
}

int bar_position(const std::string& bar_entry) {
  for (int i = 0; i < ::GetMenuItemCount(bar()); ++i) {
    if (menu_text(bar(), i) == bar_entry) return i;
  }
  ADD_FAILURE() << "no menu bar entry " << bar_entry;
  return -1;
}

// A drop-down item's text is its caption, a tab, and its shortcut.
std::pair<std::string, std::string> caption_and_keys(const std::string& text) {
  const std::size_t tab = text.find('\t');
  if (tab == std::string::npos) return {text, ""};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

}  // namespace

void create_main() {
  Form1 = new TForm1();
}

void show_main() {
  Form1->Show();
  pump_messages();
}

platform::TForm& form() {
  if (!Form1->CompareForm1) throw std::logic_error("no compare window");
  return *Form1->CompareForm1;
}

bool visible(platform::TForm& form) {
  return ::IsWindowVisible(native(form.Handle()));
}

std::string caption() {
  wchar_t text[512] = {};
  ::GetWindowTextW(native(form().Handle()), text, 512);
  return corvalin_test::system_utf8(text);
}

std::vector<std::string> headings() {
  const ::HWND list = child("list");
  std::vector<std::string> all;
  for (int c = 0; c < column_count(list); ++c) {
    wchar_t text[256] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = 256;
    ::SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    all.push_back(corvalin_test::system_utf8(text));
  }
  return all;
}

std::vector<std::string> rows() {
  const ::HWND list = child("list");
  std::vector<std::string> all;
  const auto count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int r = 0; r < count; ++r) {
    std::string row;
    for (int c = 0; c < column_count(list); ++c) row += (c ? "|" : "") + cell(list, r, c);
    all.push_back(row);
  }
  return all;
}

// The list draws a row in the marking font when its parent answers the row's
// custom-draw notice with a new font.
std::vector<bool> marked() {
  const ::HWND list = child("list");
  const HDC dc = ::GetDC(list);
  std::vector<bool> all;
  const auto count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int r = 0; r < count; ++r) {
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdr.hwndFrom = list;
    draw.nmcd.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(list));
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(r);
    draw.nmcd.hdc = dc;
    const HGDIOBJ font = ::SelectObject(dc, ::GetStockObject(SYSTEM_FONT));
    const LRESULT answer = ::SendMessageA(::GetParent(list), WM_NOTIFY, draw.nmcd.hdr.idFrom,
                                          reinterpret_cast<LPARAM>(&draw));
    ::SelectObject(dc, font);
    all.push_back((answer & CDRF_NEWFONT) != 0);
  }
  ::ReleaseDC(list, dc);
  return all;
}

// The status bar is the window's one static control.
std::string status() {
  const ::HWND bar = child("Static");
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(bar)) + 1, L'\0');
  ::GetWindowTextW(bar, text.data(), static_cast<int>(text.size()));
  return corvalin_test::system_utf8(text.c_str());
}

struct TipSearch {
  ::HWND bar;
  std::wstring text;
};

// A tip window that holds the line's tool gives its text; the others none.
BOOL CALLBACK read_tip(::HWND window, LPARAM data) {
  auto& found = *reinterpret_cast<TipSearch*>(data);
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  if (std::wstring_view(name) != TOOLTIPS_CLASSW) return TRUE;
  std::wstring text(8192, L'\0');
  TOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = found.bar;
  tool.uId = reinterpret_cast<UINT_PTR>(found.bar);
  tool.lpszText = text.data();
  ::SendMessageW(window, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
  text.resize(std::wcslen(text.c_str()));
  for (const wchar_t c : text) {
    if (c != L'\r') found.text += c;
  }
  return found.text.empty() ? TRUE : FALSE;
}

// Asked of every tip window of the thread for the line's tool, as the tip
// asks for what it shows; CR LF read as LF.
std::string status_tip() {
  TipSearch search{child("Static"), {}};
  ::EnumThreadWindows(::GetCurrentThreadId(), read_tip, reinterpret_cast<LPARAM>(&search));
  return corvalin_test::system_utf8(search.text.c_str());
}

bool only_differences() {
  return ::SendMessageA(child("check box"), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void click_only_differences() {
  ::SendMessageA(child("check box"), BM_CLICK, 0, 0);
  pump_messages();
}

void click_copy() {
  ::SendMessageA(child("button"), BM_CLICK, 0, 0);
  pump_messages();
}

// The order the message loop moves the focus in on Tab.
std::vector<std::string> tab_order() {
  std::vector<platform::TWinControl::Impl*> order;
  form().impl().collect_focusable(order);
  std::vector<std::string> kinds;
  for (const auto* control : order) kinds.push_back(kind(control->hwnd));
  const auto start = std::find(kinds.begin(), kinds.end(), "check box");
  if (start == kinds.end()) return kinds;
  std::rotate(kinds.begin(), start, kinds.end());
  kinds.push_back(kinds.front());
  return kinds;
}

// The key as the message loop gives it to the form first.
void press_escape(platform::TForm& form) {
  platform::win32::form_key(form, VK_ESCAPE);
  pump_messages();
}

std::vector<std::string> menu_bar() {
  std::vector<std::string> all;
  for (int i = 0; i < ::GetMenuItemCount(bar()); ++i) all.push_back(menu_text(bar(), i));
  return all;
}

std::vector<std::string> menu_items(const std::string& bar_entry) {
  std::vector<std::string> all;
  const int at = bar_position(bar_entry);
  const HMENU drop_down = at < 0 ? nullptr : ::GetSubMenu(bar(), at);
  if (!drop_down) return all;
  for (int i = 0; i < ::GetMenuItemCount(drop_down); ++i)
    all.push_back(caption_and_keys(menu_text(drop_down, i)).first);
  return all;
}

std::string shortcut(const std::string& bar_entry, const std::string& item) {
  const int at = bar_position(bar_entry);
  const HMENU drop_down = at < 0 ? nullptr : ::GetSubMenu(bar(), at);
  if (!drop_down) return "";
  for (int i = 0; i < ::GetMenuItemCount(drop_down); ++i) {
    const auto [caption, keys] = caption_and_keys(menu_text(drop_down, i));
    if (caption == item) return keys;
  }
  return "";
}

bool has_drop_down(const std::string& bar_entry) {
  const int at = bar_position(bar_entry);
  return at >= 0 && ::GetSubMenu(bar(), at) != nullptr;
}

}  // namespace corvalin_test::compare
