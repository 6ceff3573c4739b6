// The window driver on Win32: menu commands sent as the menu sends them, real
// shell drops, the system clipboard, and the controls' own messages.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/native.hpp"
#include "ui/Unit1.hpp"
#include "window_driver.hpp"

#include "../win32/drop_files.hpp"
#include "../win32/message_pump.hpp"

namespace corvalin_test::window {

namespace {

using platform::win32::native;

::HWND main_window() {
  return native(Form1->Handle());
}
::HWND list() {
  return native(Form1->lb1->Handle());
}
::HWND pane() {
  return native(Form1->m1->Handle());
}

std::string menu_text(::HMENU menu, int position) {
  char text[64] = {};
  ::GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  // Without the shortcut shown behind a tab.
  const std::string caption = text;
  return caption.substr(0, caption.find('\t'));
}

// The drop-down holding the item and the item's position in it.
std::pair<::HMENU, int> menu_item(const std::string& bar_entry, const std::string& item) {
  const HMENU bar = ::GetMenu(main_window());
  for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
    if (without_access_keys(menu_text(bar, i)) != without_access_keys(bar_entry)) continue;
    const HMENU drop_down = ::GetSubMenu(bar, i);
    for (int j = 0; j < ::GetMenuItemCount(drop_down); ++j) {
      if (without_access_keys(menu_text(drop_down, j)) == without_access_keys(item)) {
        return {drop_down, j};
      }
    }
  }
  ADD_FAILURE() << "no menu item " << bar_entry << " > " << item;
  return {nullptr, 0};
}

}  // namespace

void open() {
  Form1 = new TForm1();
  Form1->Show();
  pump_messages();
}

void close() {
  delete Form1;
  Form1 = nullptr;
}

void choose(const std::string& bar_entry, const std::string& item) {
  const auto [drop_down, position] = menu_item(bar_entry, item);
  if (!drop_down) return;
  ::PostMessageA(main_window(), WM_COMMAND, ::GetMenuItemID(drop_down, position), 0);
  pump_messages();
}

bool checked(const std::string& bar_entry, const std::string& item) {
  const auto [drop_down, position] = menu_item(bar_entry, item);
  return drop_down &&
         (::GetMenuState(drop_down, static_cast<UINT>(position), MF_BYPOSITION) & MF_CHECKED);
}

// Wine shows the Linux root as Z:.
std::string system_path(const std::string& path) {
  std::string windows = path;
  if (windows.front() == '/') windows.insert(0, "Z:");
  for (char& c : windows) c = c == '/' ? '\\' : c;
  return windows;
}

void drop(const std::vector<std::string>& paths) {
  post_drop(main_window(), paths);
  pump_messages();
}

bool drop_link(const std::string&) {
  return false;
}

void set_clipboard(const std::string& text) {
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
  ::GlobalUnlock(block);
  ::SetClipboardData(CF_TEXT, block);
  ::CloseClipboard();
}

std::string clipboard() {
  if (!::OpenClipboard(nullptr)) return "(clipboard held)";
  std::string text;
  if (const HANDLE data = ::GetClipboardData(CF_TEXT)) {
    text = static_cast<const char*>(::GlobalLock(data));
    ::GlobalUnlock(data);
  }
  ::CloseClipboard();
  return text;
}

void click_entry(int index) {
  RECT item;
  ASSERT_NE(::SendMessageA(list(), LB_GETITEMRECT, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(&item)),
            LB_ERR)
      << index;
  const LPARAM at = MAKELPARAM(item.left + 2, item.top + 2);
  ::SendMessageA(list(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageA(list(), WM_LBUTTONUP, 0, at);
}

std::vector<std::string> entries() {
  std::vector<std::string> all;
  const auto count = ::SendMessageA(list(), LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::string entry(static_cast<std::size_t>(::SendMessageA(list(), LB_GETTEXTLEN, i, 0)) + 1,
                      '\0');
    entry.resize(static_cast<std::size_t>(
        ::SendMessageA(list(), LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry.data()))));
    all.push_back(entry);
  }
  return all;
}

int selected_entry() {
  return static_cast<int>(::SendMessageA(list(), LB_GETCURSEL, 0, 0));
}

bool list_focused() {
  return ::GetFocus() == list();
}

bool pane_focused() {
  return ::GetFocus() == pane();
}

std::string left_pane() {
  std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(pane())) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextA(pane(), text.data(), static_cast<int>(text.size()))));
  return text;
}

// The edit control keeps the caret at the selection's end.
Selection pane_selection() {
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageA(pane(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end), static_cast<int>(end)};
}

// The title as the system keeps it, read without a message to the window.
std::string caption() {
  wchar_t text[1024] = {};
  ::InternalGetWindowText(main_window(), text, 1024);
  return system_utf8(text);
}

std::string status() {
  return Form1->StatusBar1->SimpleText();
}

void show(platform::TForm& form) {
  form.Show();
  pump_messages();
}

void drop_on(platform::TForm& form, const std::vector<std::string>& paths) {
  post_drop(native(form.Handle()), paths);
  pump_messages();
}

bool accepts_drops(platform::TForm& form) {
  return ::GetWindowLongA(native(form.Handle()), GWL_EXSTYLE) & WS_EX_ACCEPTFILES;
}

}  // namespace corvalin_test::window

namespace corvalin_test::window {

bool run_until(const std::function<bool()>& done) {
  const ULONGLONG start = ::GetTickCount64();
  while (!done() && ::GetTickCount64() - start < 10000) {
    corvalin_test::pump_messages();
    ::Sleep(2);
  }
  return done();
}

void press_enter(platform::TWinControl& control) {
  const ::HWND window = platform::win32::native(control.Handle());
  ::SendMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
  ::SendMessageA(window, WM_KEYUP, VK_RETURN, 0);
  corvalin_test::pump_messages();
}

}  // namespace corvalin_test::window
