#include <algorithm>

#include "platform/win32/native.hpp"

#include <shellapi.h>

#include "core/utf16.hpp"

namespace platform {
namespace {

std::string program_path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return corvalin::from_wide(path);
    }
    path.resize(path.size() * 2);
  }
}

// The form whose window holds the focused window, or nullptr.
TForm* form_of(::HWND window) {
  if (!window) return nullptr;
  const ::HWND root = ::GetAncestor(window, GA_ROOT);
  for (TForm* form : Application().impl().forms) {
    if (win32::native(form->Handle()) == root) return form;
  }
  return nullptr;
}

// Tab and Shift+Tab move the focus among the form's controls in tab order,
// as they would in a dialog; the memo does not want tabs typed into it.
bool move_focus_on_tab(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
  if (::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0) return false;
  TForm* form = form_of(message.hwnd);
  if (!form) return false;
  std::vector<TWinControl::Impl*> order;
  form->impl().collect_focusable(order);
  if (order.empty()) return false;
  const auto current = std::find_if(order.begin(), order.end(), [&](TWinControl::Impl* c) {
    return c->hwnd == message.hwnd || ::IsChild(c->hwnd, message.hwnd);
  });
  const auto count = static_cast<std::ptrdiff_t>(order.size());
  std::ptrdiff_t at = current == order.end() ? -1 : current - order.begin();
  at = ::GetKeyState(VK_SHIFT) < 0 ? (at <= 0 ? count - 1 : at - 1) : (at + 1) % count;
  ::SetFocus(order[static_cast<std::size_t>(at)]->hwnd);
  return true;
}

// Keys with Alt come as WM_SYSKEYDOWN, F10 too.
bool form_key_down(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  TForm* form = form_of(message.hwnd);
  return form && win32::form_key(*form, message.wParam);
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr), impl_(std::make_unique<Impl>()) {
  win32::open_main_thread_queue();
}

TApplication::~TApplication() {
  DestroyComponents();
  win32::close_main_thread_queue();
}

void TApplication::Initialize(int& /*argc*/, char** /*argv*/) {
  // Sizes are scaled by the backend itself; the system must not stretch the
  // window's bitmap on top of that.
  ::SetProcessDPIAware();
}

std::vector<std::string> TApplication::Arguments() const {
  // The C runtime's argv is in the ANSI code page, "?" for a name in any
  // other script; the system's own command line is UTF-16.
  int count = 0;
  ::LPWSTR* const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (!wide) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(corvalin::from_wide(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

std::string TApplication::Title() const {
  static const std::string title = title_from_program_path(program_path());
  return title;
}

TForm* TApplication::MainForm() const {
  return impl_->forms.empty() ? nullptr : impl_->forms.front();
}

void TApplication::Run() {
  TForm* main_form = MainForm();
  if (!main_form) return;
  // The first showing follows the request of whoever started the program
  // (maximised, minimised without activation, normal).
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  ::GetStartupInfoW(&startup);
  const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
  win32::show_form(*main_form, show);
  MSG message;
  while (!impl_->terminated && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (win32::loop_key(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

void TApplication::Terminate() {
  impl_->terminated = true;
  ::PostQuitMessage(0);
}

void TApplication::ShowException(const std::exception& error) {
  // The box disables the main window while it is shown; the focus goes back
  // to the control that had it.
  const ::HWND focus = ::GetFocus();
  TForm* main_form = MainForm();
  const ::HWND owner = main_form && ::IsWindowVisible(win32::native(main_form->Handle()))
                           ? win32::native(main_form->Handle())
                           : nullptr;
  // Messages name files as the caption does: UTF-8, shown with the wide call.
  ::MessageBoxW(owner, corvalin::to_wide(error_box_text(error.what())).c_str(),
                corvalin::to_wide(Title()).c_str(), MB_ICONERROR | MB_OK);
  if (focus && ::IsWindow(focus)) ::SetFocus(focus);
}

namespace win32 {

bool loop_key(const MSG& message) {
  return move_focus_on_tab(message) || form_key_down(message);
}

void handle_at_boundary(TObject* sender) noexcept {
  try {
    Application().HandleException(sender, std::current_exception());
  } catch (...) {
    // An exception hook that throws has nowhere to report to; the message
    // loop must go on.
  }
}

}  // namespace win32
}  // namespace platform
