// The window driver on Win32: menu commands sent as the menu sends them, real
// shell drops, the system clipboard, and the controls' own messages.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <utility>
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

// The caption, with its access-key mark; a drop-down item's shortcut stands
// behind a tab and is left out.
std::string menu_text(::HMENU menu, int position) {
  char text[128] = {};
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
  // The command was posted, not sent, so the window handles it only while messages are pumped.
  // Without this, choose would return before the command had run.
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
  // "/tmp/a.ini" becomes "Z:\tmp\a.ini"; a relative path only has its slashes turned. The path
  // must not be empty, since front reads its first character.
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
  // The clipboard takes movable memory, and CF_TEXT ends at a zero byte, so "abc" needs four
  // bytes. Once SetClipboardData has accepted the block it belongs to the system and must not be
  // freed here.
  const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
  ::GlobalUnlock(block);
  ::SetClipboardData(CF_TEXT, block);
  ::CloseClipboard();
}

// A device-independent bitmap of 4 x 4 pixels: the system offers it as every
// picture format, and as no text.
void set_clipboard_picture() {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 4;
  header.biHeight = 4;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  const std::size_t size = sizeof header + std::size_t{4} * 4 * 4;
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  std::memcpy(::GlobalLock(block), &header, sizeof header);
  ::GlobalUnlock(block);
  ::SetClipboardData(CF_DIB, block);
  ::CloseClipboard();
}

std::string clipboard() {
  // A clipboard held by another window gives this text, which a failed comparison then shows,
  // instead of passing for an empty clipboard.
  if (!::OpenClipboard(nullptr)) return "(clipboard held)";
  std::string text;
  // The handle stays the clipboard's: the text is copied before the clipboard is closed, and the
  // block is not freed. Without text on the clipboard the result is empty.
  if (const HANDLE data = ::GetClipboardData(CF_TEXT)) {
    text = static_cast<const char*>(::GlobalLock(data));
    ::GlobalUnlock(data);
  }
  ::CloseClipboard();
  return text;
}

std::string unicode_clipboard() {
  if (!::OpenClipboard(nullptr)) return "(clipboard held)";
  std::string text;
  if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    text = system_utf8(static_cast<const wchar_t*>(::GlobalLock(data)));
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
  // Two pixels inside the entry's top left corner, in the list's client coordinates, as mouse
  // messages carry them. Both messages are sent, so the list has handled the click on return.
  const LPARAM at = MAKELPARAM(item.left + 2, item.top + 2);
  ::SendMessageA(list(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageA(list(), WM_LBUTTONUP, 0, at);
}

std::vector<std::string> entries() {
  std::vector<std::string> all;
  const auto count = ::SendMessageA(list(), LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // LB_GETTEXTLEN leaves out the terminator, but LB_GETTEXT writes it. For "abc" the buffer has
    // four bytes, and the resize to the returned length brings it back to three.
    std::string entry(static_cast<std::size_t>(::SendMessageA(list(), LB_GETTEXTLEN, i, 0)) + 1,
                      '\0');
    entry.resize(static_cast<std::size_t>(
        ::SendMessageA(list(), LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry.data()))));
    all.push_back(entry);
  }
  return all;
}

int selected_entry() {
  // With no selection the list box answers LB_ERR, which is the -1 the driver promises.
  return static_cast<int>(::SendMessageA(list(), LB_GETCURSEL, 0, 0));
}

bool list_focused() {
  // GetFocus knows only the calling thread's windows, so the test must run on the thread that made
  // the form.
  return ::GetFocus() == list();
}

bool pane_focused() {
  return ::GetFocus() == pane();
}

std::string left_pane() {
  // One byte more for the terminator, which GetWindowTextA counts in the size it is given but not
  // in the length it returns.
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

// As the control gives its text to a program that reads Unicode.
std::string status() {
  wchar_t text[1024] = {};
  ::GetWindowTextW(native(Form1->StatusBar1->Handle()), text, 1024);
  return system_utf8(text);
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
  // DragAcceptFiles sets and clears this style bit, so it shows whether the window is registered
  // for drops at this moment.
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

// What a keyboard of another script sends ends as WM_CHAR in UTF-16 at the
// focused control, as TranslateMessage makes it from VK_PACKET.
void type_text(platform::TWinControl& control, const std::string& text) {
  const ::HWND window = platform::win32::native(control.Handle());
  ::SetFocus(window);
  for (const wchar_t unit : system_wide(text)) ::SendMessageW(window, WM_CHAR, unit, 1);
  corvalin_test::pump_messages();
}

// As a program that reads Unicode gets it from the control.
std::string shown_text(platform::TWinControl& control) {
  const ::HWND window = platform::win32::native(control.Handle());
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return system_utf8(text);
}

namespace {

Box seen_box;

std::string class_of(::HWND window) {
  char name[64] = {};
  ::GetClassNameA(window, name, sizeof name);
  return name;
}

struct Search {
  const char* window_class;
  ::HWND found;
};

// A function of its own: a lambda does not convert to the 32-bit system's
// calling convention.
BOOL CALLBACK match_class(::HWND window, LPARAM data) {
  auto* wanted = reinterpret_cast<Search*>(data);
  if (!::IsWindowVisible(window) || class_of(window) != wanted->window_class) return TRUE;
  wanted->found = window;
  return FALSE;
}

// A shown window of this thread's with the class, or nullptr.
::HWND thread_window(const char* window_class) {
  Search search{window_class, nullptr};
  ::EnumThreadWindows(::GetCurrentThreadId(), match_class, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The message box's static text has this id, in Windows and in Wine.
constexpr int box_text_id = 0xFFFF;

std::string window_text(::HWND window) {
  wchar_t text[4096] = {};
  ::GetWindowTextW(window, text, 4096);
  return system_utf8(text);
}

// Where the keyboard is, as press() reports it.
std::string keyboard_place() {
  if (const ::HWND box = thread_window("#32770")) {
    seen_box = {window_text(box), window_text(::GetDlgItem(box, box_text_id))};
    return "box";
  }
  if (const ::HWND popup = thread_window("#32768")) {
    const auto shown = reinterpret_cast<HMENU>(::SendMessageA(popup, MN_GETHMENU, 0, 0));
    const HMENU bar = ::GetMenu(main_window());
    for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
      if (::GetSubMenu(bar, i) == shown) return "menu " + without_access_keys(menu_text(bar, i));
    }
    return "menu ?";
  }
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  if (::GetGUIThreadInfo(::GetCurrentThreadId(), &thread) && (thread.flags & GUI_INMENUMODE)) {
    return "menu";
  }
  return "";
}

struct Key {
  UINT code = 0;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

Key key_of(const std::string& text) {
  Key key;
  std::string name = text;
  for (std::size_t plus; (plus = name.find('+')) != std::string::npos && plus > 0;) {
    const std::string modifier = name.substr(0, plus);
    (modifier == "Ctrl" ? key.ctrl : modifier == "Shift" ? key.shift : key.alt) = true;
    if (modifier != "Ctrl" && modifier != "Shift" && modifier != "Alt") ADD_FAILURE() << text;
    name.erase(0, plus + 1);
  }
  static const std::pair<const char*, UINT> named[] = {
      {"Tab", VK_TAB},    {"Esc", VK_ESCAPE}, {"Return", VK_RETURN}, {"Down", VK_DOWN},
      {"Up", VK_UP},      {"Left", VK_LEFT},  {"Right", VK_RIGHT},   {"Space", VK_SPACE},
      {"Ins", VK_INSERT}, {"Del", VK_DELETE},
  };
  if (name.size() == 1) {
    key.code = static_cast<UINT>(name[0] >= 'a' && name[0] <= 'z' ? name[0] - 'a' + 'A' : name[0]);
  } else if (name.size() > 1 && name[0] == 'F' &&
             std::isdigit(static_cast<unsigned char>(name[1]))) {
    key.code = VK_F1 + static_cast<UINT>(std::stoi(name.substr(1))) - 1;
  } else {
    for (const auto& [each, code] : named) {
      if (name == each) key.code = code;
    }
  }
  if (key.code == 0) ADD_FAILURE() << "no key " << text;
  return key;
}

void set_modifiers(bool ctrl, bool shift, bool alt) {
  BYTE state[256];
  ::GetKeyboardState(state);
  state[VK_CONTROL] = state[VK_LCONTROL] = ctrl ? 0x80 : 0;
  state[VK_SHIFT] = state[VK_LSHIFT] = shift ? 0x80 : 0;
  state[VK_MENU] = state[VK_LMENU] = alt ? 0x80 : 0;
  ::SetKeyboardState(state);
}

// The key's messages as the keyboard driver posts them, to the focused
// window, with the modifiers in the thread's key state, where GetKeyState
// reads them. Alt and F10 come as system keys.
void send(const std::string& text) {
  if (text == "Click OK") {
    const ::HWND box = thread_window("#32770");
    if (!box) {
      ADD_FAILURE() << "no message box";
      return;
    }
    ::PostMessageA(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    return;
  }
  const Key key = key_of(text);
  ::HWND target = ::GetFocus();
  if (!target) target = ::GetActiveWindow();
  set_modifiers(key.ctrl, key.shift, key.alt);
  const bool system = key.alt || key.code == VK_F10;
  const auto scan = static_cast<LPARAM>(::MapVirtualKeyA(key.code, MAPVK_VK_TO_VSC));
  const LPARAM down = 1 | (scan << 16) | (key.alt ? LPARAM{1} << 29 : 0);
  const LPARAM up = down | (LPARAM{1} << 30) | (LPARAM{1} << 31);
  ::PostMessageA(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key.code, down);
  ::PostMessageA(target, system ? WM_SYSKEYUP : WM_KEYUP, key.code, up);
}

struct Feed {
  std::vector<std::string> keys;
  std::size_t sent = 0;
  std::vector<std::string> places;
  int closing = 0;
  bool done = false;
};
Feed* feed = nullptr;

// One key per tick. The system makes a timer message only when no posted
// message waits, so each tick comes after the last key was handled; and it
// comes inside the loops of an open drop-down or message box too.
void CALLBACK step(::HWND, UINT, UINT_PTR timer, DWORD) {
  if (feed->places.size() < feed->sent) feed->places.push_back(keyboard_place());
  if (feed->sent < feed->keys.size()) {
    send(feed->keys[feed->sent++]);
  } else if (!keyboard_place().empty() && feed->closing < 5) {
    ++feed->closing;
    send("Esc");
  } else {
    feed->done = true;
    set_modifiers(false, false, false);
    ::KillTimer(nullptr, timer);
  }
}

}  // namespace

// The pump does what the program's message loop does with each message.
std::vector<std::string> press(const std::vector<std::string>& keys) {
  Feed fed;
  fed.keys = keys;
  feed = &fed;
  ::SetTimer(nullptr, 0, 20, step);
  bool quit = false;
  const ULONGLONG start = ::GetTickCount64();
  while (!fed.done && ::GetTickCount64() - start < 20000) {
    MSG message;
    if (!::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      continue;
    }
    if (message.message == WM_QUIT) {
      quit = true;
      continue;
    }
    if (platform::win32::loop_key(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
  EXPECT_TRUE(fed.done) << "keys still waiting";
  feed = nullptr;
  // The message loop that runs this ends on it too.
  if (quit) ::PostQuitMessage(0);
  return fed.places;
}

Box last_box() {
  return seen_box;
}

std::string focus() {
  const ::HWND focused = ::GetFocus();
  if (!focused) return "none";
  if (focused == pane()) return "left pane";
  if (focused == list()) return "list";
  return class_of(focused);
}

std::vector<std::string> menu_captions(const std::string& bar_entry) {
  std::vector<std::string> captions;
  const HMENU bar = ::GetMenu(main_window());
  for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
    if (bar_entry.empty()) {
      captions.push_back(menu_text(bar, i));
    } else if (without_access_keys(menu_text(bar, i)) == bar_entry) {
      const HMENU drop_down = ::GetSubMenu(bar, i);
      for (int j = 0; drop_down && j < ::GetMenuItemCount(drop_down); ++j) {
        captions.push_back(menu_text(drop_down, j));
      }
    }
  }
  return captions;
}

std::string shown_cell(platform::TListView& list, int row, int column) {
  wchar_t text[1024] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 1024;
  ::SendMessageW(native(list.Handle()), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
  return system_utf8(text);
}

// Asked of the list's parent as the control asks it, with the room the
// control gives.
std::string cell_tip(platform::TListView& list, int row) {
  const ::HWND window = native(list.Handle());
  wchar_t text[1024] = {};
  NMLVGETINFOTIPW tip{};
  tip.hdr.hwndFrom = window;
  tip.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(window));
  tip.hdr.code = LVN_GETINFOTIPW;
  tip.pszText = text;
  tip.cchTextMax = 1024;
  tip.iItem = row;
  ::SendMessageW(::GetParent(window), WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip));
  return system_utf8(text);
}

std::vector<std::string> headings(platform::TListView& list) {
  const ::HWND window = native(list.Handle());
  const auto header = reinterpret_cast<::HWND>(::SendMessageW(window, LVM_GETHEADER, 0, 0));
  std::vector<std::string> all;
  const int count = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int c = 0; c < count; ++c) {
    wchar_t text[256] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = 256;
    ::SendMessageW(window, LVM_GETCOLUMNW, static_cast<WPARAM>(c),
                   reinterpret_cast<LPARAM>(&column));
    all.push_back(system_utf8(text));
  }
  return all;
}

SortMark sort_mark(platform::TListView& list) {
  const auto header =
      reinterpret_cast<::HWND>(::SendMessageA(native(list.Handle()), LVM_GETHEADER, 0, 0));
  const int count = static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
  for (int c = 0; c < count; ++c) {
    HDITEMA item{};
    item.mask = HDI_FORMAT;
    ::SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&item));
    if (item.fmt & (HDF_SORTUP | HDF_SORTDOWN)) return {c, (item.fmt & HDF_SORTUP) != 0};
  }
  return {-1, true};
}

Rect work_area(platform::TForm& form) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoA(::MonitorFromWindow(native(form.Handle()), MONITOR_DEFAULTTOPRIMARY), &monitor);
  return {monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
}

Rect frame_of(platform::TForm& form) {
  RECT outer;
  ::GetWindowRect(native(form.Handle()), &outer);
  return {outer.left, outer.top, outer.right, outer.bottom};
}

}  // namespace corvalin_test::window
