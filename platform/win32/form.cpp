#include <algorithm>

#include "platform/win32/native.hpp"

#include "core/utf16.hpp"

namespace platform {
namespace {

struct FormImpl : TWinControl::Impl {
  bool handle(::UINT message, ::WPARAM wparam, ::LPARAM lparam, ::LRESULT& result) override;
  void activate(bool minimized);
  void focus_control();
  [[nodiscard]] SIZE least_outer_size() const;

  TForm* form() const { return static_cast<TForm*>(object); }

  bool centre_when_shown = false;
  // Set by the first show_form(); hiding the form does not clear it.
  bool shown = false;
  ::HWND last_focus = nullptr;  // the control that had the focus when the form lost it
  // Not owned; forget_menu() clears it when the menu is destroyed.
  TMainMenu* menu = nullptr;
  bool close_on_escape = false;
};

FormImpl& impl_of(const TForm& form) {
  return static_cast<FormImpl&>(form.impl());
}

// The control of this tree whose window it is, or nullptr.
TWinControl::Impl* control_with(TWinControl::Impl& root, ::HWND window) {
  if (!window) return nullptr;
  if (root.hwnd == window) return &root;
  for (TWinControl::Impl* child : root.children) {
    if (TWinControl::Impl* found = control_with(*child, window)) return found;
  }
  return nullptr;
}

bool FormImpl::handle(::UINT message, ::WPARAM wparam, ::LPARAM lparam, ::LRESULT& result) {
  switch (message) {
    case WM_CLOSE:
      form()->Close();
      return true;
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        const ::HWND focus = ::GetFocus();
        if (focus && ::IsChild(hwnd, focus)) last_focus = focus;
        return false;
      }
      activate(HIWORD(wparam) != 0);
      return true;
    case WM_SETFOCUS:
      focus_control();
      return true;
    case WM_GETMINMAXINFO: {
      // Also what holds a SetWindowPos to the minimum (DefWindowProc's
      // WM_WINDOWPOSCHANGING asks for it), not the user's dragging alone.
      auto& info = *reinterpret_cast<MINMAXINFO*>(lparam);
      const SIZE least = least_outer_size();
      info.ptMinTrackSize.x = std::max(info.ptMinTrackSize.x, least.cx);
      info.ptMinTrackSize.y = std::max(info.ptMinTrackSize.y, least.cy);
      return true;
    }
    case WM_COMMAND:
      if (lparam == 0 && HIWORD(wparam) == 0) {
        if (menu) win32::run_menu_command(*menu, LOWORD(wparam));
        return true;
      }
      break;
    default:
      break;
  }
  return Impl::handle(message, wparam, lparam, result);
}

// Activation raises OnActivate only when it comes from no window or from
// another form of this program: the program's active form stays what it was
// while the user works in another program.
void FormImpl::activate(bool minimized) {
  // Comes before the check below, so the focus is restored also on return from another program,
  // when active_form is still this form.
  if (!minimized) focus_control();
  auto& application = Application().impl();
  if (application.active_form == form()) return;
  application.active_form = form();
  Application().Dispatch(form(), [this] {
    if (form()->OnActivate) form()->OnActivate(form());
  });
}

// The menu bar wraps its entries onto more lines where the window is too
// narrow for them, which takes height from the client area: the least width
// keeps them on one line.
int menu_bar_width(::HWND window) {
  const HMENU bar = ::GetMenu(window);
  int width = 0;
  for (int i = 0; bar && i < ::GetMenuItemCount(bar); ++i) {
    RECT item;
    if (::GetMenuItemRect(window, bar, static_cast<UINT>(i), &item)) {
      width += static_cast<int>(item.right - item.left);
    }
  }
  return width;
}

// The least client area its controls need (and the least set for the form),
// with the frame, the caption and a menu bar of one line around it.
SIZE FormImpl::least_outer_size() const {
  const docking::Size controls = docking::least_area(items());
  const int width =
      std::max({controls.width, min_width < 0 ? 0 : win32::scale(min_width), menu_bar_width(hwnd)});
  const int height = std::max(controls.height, min_height < 0 ? 0 : win32::scale(min_height));
  RECT outer{0, 0, width, height};
  ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE)),
                       ::GetMenu(hwnd) != nullptr,
                       static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_EXSTYLE)));
  return {outer.right - outer.left, outer.bottom - outer.top};
}

void FormImpl::focus_control() {
  // The remembered window may have been destroyed or hidden since; then the first control in tab
  // order gets the focus.
  if (last_focus && ::IsWindow(last_focus) && ::IsChild(hwnd, last_focus) &&
      ::IsWindowVisible(last_focus)) {
    ::SetFocus(last_focus);
    return;
  }
  std::vector<Impl*> focusable;
  collect_focusable(focusable);
  if (!focusable.empty()) ::SetFocus(focusable.front()->hwnd);
}

}  // namespace

TForm::TForm() : TWinControl(&Application(), std::make_unique<FormImpl>()) {
  impl().attach(this, nullptr);
  impl().colour = TColor::clBtnFace;
  impl().create_window(0, "CorvalinForm", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);
  Application().impl().forms.push_back(this);
}

TForm::~TForm() {
  // Done while the form is still whole: a menu's destructor uses the form's handle and impl.
  DestroyComponents();
  auto& application = Application().impl();
  std::erase(application.forms, this);
  if (application.active_form == this) application.active_form = nullptr;
}

// The caption names files, so it is UTF-8 and reaches the system as UTF-16.
std::string TForm::Caption() const {
  return win32::window_text(impl().hwnd);
}

void TForm::SetCaption(const std::string& caption) {
  if (Caption() == caption) return;
  ::SetWindowTextW(impl().hwnd, corvalin::to_wide(caption).c_str());
}

namespace {

// The screen less its task bars, of the monitor the window is on.
RECT work_area(::HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
    return monitor.rcWork;
  }
  RECT work{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

}  // namespace

void TForm::SetOuterSize(int width, int height) {
  impl().width = width;
  impl().height = height;
  const RECT work = work_area(impl().hwnd);
  ::SetWindowPos(impl().hwnd, nullptr, 0, 0,
                 std::min(win32::scale(width), static_cast<int>(work.right - work.left)),
                 std::min(win32::scale(height), static_cast<int>(work.bottom - work.top)),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetPositionDesktopCenter() {
  // Only noted here; show_form() does the move, with the size the window has by then.
  impl_of(*this).centre_when_shown = true;
}

void TForm::SetMenu(TMainMenu* menu) {
  impl_of(*this).menu = menu;
  if (menu) {
    win32::attach_menu(*menu, *this);
  } else {
    // A bar taken off a window is no longer destroyed with it, so its handle is fetched first.
    const HMENU former = ::GetMenu(impl().hwnd);
    ::SetMenu(impl().hwnd, nullptr);
    if (former) ::DestroyMenu(former);
  }
}

void TForm::SetCloseOnEscape(bool on) {
  impl_of(*this).close_on_escape = on;
}

void TForm::Show() {
  win32::show_form(*this, SW_SHOW);
}

void TForm::BringToFront() {
  const ::HWND window = impl().hwnd;
  win32::show_form(*this, ::IsIconic(window) ? SW_RESTORE : SW_SHOW);
  ::SetForegroundWindow(window);
  ::SetActiveWindow(window);
}

void TForm::Close() {
  // Closing the main form ends the program; another form is only hidden and can be shown again.
  if (Application().MainForm() == this) {
    Application().Terminate();
  } else {
    ::ShowWindow(impl().hwnd, SW_HIDE);
  }
}

namespace win32 {

void show_form(TForm& form, int show_command) {
  FormImpl& impl = impl_of(form);
  if (!impl.shown && impl.centre_when_shown) {
    RECT outer;
    ::GetWindowRect(impl.hwnd, &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    // Within the work area, its top left corner in view where it is larger.
    const RECT work = work_area(impl.hwnd);
    const int left = std::max<int>(work.left, (work.left + work.right - width) / 2);
    const int top = std::max<int>(work.top, (work.top + work.bottom - height) / 2);
    ::SetWindowPos(impl.hwnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  impl.shown = true;
  ::ShowWindow(impl.hwnd, show_command);
  ::UpdateWindow(impl.hwnd);
}

bool form_key(TForm& form, ::WPARAM key) {
  FormImpl& impl = impl_of(form);
  const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
  const bool alt = ::GetKeyState(VK_MENU) < 0;
  if (key == VK_ESCAPE && impl.close_on_escape && !ctrl && !alt) {
    Application().Dispatch(&form, [&form] { form.Close(); });
    return true;
  }
  if (TWinControl::Impl* focused = control_with(impl, ::GetFocus())) {
    switch (focused->claim_key(key)) {
      case TWinControl::Impl::KeyClaim::claimed:
        return false;
      case TWinControl::Impl::KeyClaim::used:
        return true;
      case TWinControl::Impl::KeyClaim::none:
        break;
    }
  }
  if (!impl.menu) return false;
  TShortCut pressed{ctrl, ::GetKeyState(VK_SHIFT) < 0, alt};
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
    pressed.letter = static_cast<char>(key);
  } else if (key >= VK_F1 && key <= VK_F12) {
    pressed.function_key = static_cast<int>(key - VK_F1) + 1;
  } else {
    return false;
  }
  return run_menu_shortcut(*impl.menu, pressed);
}

void forget_menu(TForm& form, TMainMenu& menu) {
  FormImpl& impl = impl_of(form);
  if (impl.menu == &menu) impl.menu = nullptr;
}

}  // namespace win32
}  // namespace platform
