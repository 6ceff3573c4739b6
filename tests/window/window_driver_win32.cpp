// The window driver on Win32: menu commands sent as the menu sends them, real
// shell drops, the system clipboard, and the controls' own messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/native.hpp"
#include "ui/Unit1.hpp"
#include "window_driver.hpp"

#include "../win32/drop_files.hpp"
#include "../win32/message_pump.hpp"

#include <commctrl.h>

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

namespace {

// What the window shows, read back from its pixels once it has painted.
bool hint_on(::HWND window) {
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RECT client;
  ::GetClientRect(window, &client);
  const int width = client.right;
  const int height = client.bottom;
  const ::HDC dc = ::GetDC(window);
  const ::HDC memory = ::CreateCompatibleDC(dc);
  const ::HBITMAP bitmap = ::CreateCompatibleBitmap(dc, width, height);
  const ::HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height));
  ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(window, dc);
  return hint_in_pixels(pixels, width, platform::win32::scale(13));
}

}  // namespace

bool pane_shows_hint() {
  return hint_on(pane());
}

bool list_shows_hint() {
  return hint_on(list());
}

bool active(platform::TForm& form) {
  return ::GetActiveWindow() == native(form.Handle());
}

void close_form(platform::TForm& form) {
  ::PostMessageA(native(form.Handle()), WM_CLOSE, 0, 0);
  pump_messages();
  ASSERT_TRUE(run_until([] { return active(*Form1); }));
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

Rect client_area(platform::TForm& form) {
  RECT client;
  ::GetClientRect(native(form.Handle()), &client);
  return {client.left, client.top, client.right, client.bottom};
}

Rect rect_of(platform::TWinControl& control) {
  const ::HWND window = native(control.Handle());
  RECT area;
  ::GetWindowRect(window, &area);
  ::MapWindowPoints(nullptr, ::GetAncestor(window, GA_ROOT), reinterpret_cast<POINT*>(&area), 2);
  return {area.left, area.top, area.right, area.bottom};
}

Size size_of(platform::TForm& form) {
  RECT outer;
  ::GetWindowRect(native(form.Handle()), &outer);
  return {outer.right - outer.left, outer.bottom - outer.top};
}

// The size the frame's dragging asks for reaches the window through the same
// WM_WINDOWPOSCHANGING, which holds it to the minimum the window gives.
void resize(platform::TForm& form, Size size) {
  ::SetWindowPos(native(form.Handle()), nullptr, 0, 0, size.width, size.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  pump_messages();
}

// The system wraps the entries that do not fit onto further lines.
bool menu_on_one_line(platform::TForm& form) {
  const ::HWND window = native(form.Handle());
  const HMENU bar = ::GetMenu(window);
  RECT first{};
  for (int i = 0; bar && i < ::GetMenuItemCount(bar); ++i) {
    RECT item;
    if (!::GetMenuItemRect(window, bar, static_cast<UINT>(i), &item)) return false;
    if (i == 0) first = item;
    if (item.top != first.top || item.bottom != first.bottom) return false;
  }
  return true;
}

// What the control itself says it needs for its caption.
bool caption_whole(platform::TWinControl& control) {
  const ::HWND window = native(control.Handle());
  SIZE ideal{};
  if (!::SendMessageA(window, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal))) return false;
  RECT area;
  ::GetWindowRect(window, &area);
  return area.right - area.left >= ideal.cx;
}

namespace {

// The mouse as the system reports it to the captured bar: in the bar's client
// coordinates, which move with the bar.
void splitter_mouse(UINT message, WPARAM keys, POINT screen) {
  const ::HWND bar = native(Form1->Splitter1->Handle());
  ::ScreenToClient(bar, &screen);
  ::SendMessageA(bar, message, keys, MAKELPARAM(screen.x, screen.y));
}

POINT splitter_grip() {
  RECT bar;
  ::GetWindowRect(native(Form1->Splitter1->Handle()), &bar);
  return {bar.left + 1, (bar.top + bar.bottom) / 2};
}

}  // namespace

void drag_splitter(int dx) {
  const POINT from = splitter_grip();
  const POINT to{from.x + dx, from.y};
  splitter_mouse(WM_LBUTTONDOWN, MK_LBUTTON, from);
  splitter_mouse(WM_MOUSEMOVE, MK_LBUTTON, to);
  splitter_mouse(WM_LBUTTONUP, 0, to);
  pump_messages();
}

void double_click_splitter() {
  const POINT at = splitter_grip();
  for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
    splitter_mouse(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
  }
  pump_messages();
}

// The list draws an entry's text from 2 pixels in, in bold when marked; the
// text is cut where that needs more than the list's client area.
int cut_entries() {
  RECT client;
  ::GetClientRect(list(), &client);
  const HDC dc = ::GetDC(list());
  const HGDIOBJ before = ::SelectObject(dc, platform::win32::ui_font());
  int cut = 0;
  const std::vector<std::string> shown = entries();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const bool bold = Form1->lb1->ItemMarked(static_cast<int>(i));
    ::SelectObject(dc, bold ? platform::win32::ui_bold_font() : platform::win32::ui_font());
    SIZE extent{};
    ::GetTextExtentPoint32A(dc, shown[i].data(), static_cast<int>(shown[i].size()), &extent);
    if (2 + extent.cx > client.right) ++cut;
  }
  ::SelectObject(dc, before);
  ::ReleaseDC(list(), dc);
  return cut;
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
