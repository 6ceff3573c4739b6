#include "platform/status_bar.hpp"
#include "core/utf16.hpp"
#include "platform/common/c_string.hpp"

#include "platform/win32/native.hpp"

#include <commctrl.h>

namespace platform {
namespace {

// One line of the window font, inside the sunken edge.
int line_height() {
  const ::HDC dc = ::GetDC(nullptr);
  const HGDIOBJ old = ::SelectObject(dc, win32::ui_font());
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return metrics.tmHeight + 2 * ::GetSystemMetrics(SM_CYEDGE) + 2;
}

struct StatusBarImpl : TWinControl::Impl {
  std::string line;
  // Made with the first tip; the form, its owner, destroys it.
  ::HWND tip = nullptr;
  std::wstring tip_text;
};

void init_tip_class() {
  static const bool done = [] {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    return ::InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)done;
}

TOOLINFOW tool_of(const StatusBarImpl& bar) {
  TOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = bar.hwnd;
  tool.uId = reinterpret_cast<UINT_PTR>(bar.hwnd);
  tool.lpszText = const_cast<wchar_t*>(bar.tip_text.c_str());
  return tool;
}

}  // namespace

TStatusBar::TStatusBar(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<StatusBarImpl>()) {
  impl().attach(this, parent);
  impl().align = TAlign::alBottom;
  impl().height = win32::unscale(line_height());
  impl().colour = TColor::clBtnFace;
  impl().create_window(0, "STATIC",
                       WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_LEFTNOWORDWRAP | SS_NOPREFIX |
                           SS_CENTERIMAGE | SS_NOTIFY);
}

void TStatusBar::SetSimpleText(std::string_view text) {
  // The line names files: UTF-8 reaches the system as UTF-16, and the bytes
  // are kept as given, as the Qt backend keeps them.
  auto& bar = static_cast<StatusBarImpl&>(impl());
  bar.line = std::string(c_string_part(text));
  ::SetWindowTextW(bar.hwnd, corvalin::to_wide(bar.line).c_str());
}

std::string TStatusBar::SimpleText() const {
  return static_cast<const StatusBarImpl&>(impl()).line;
}

void TStatusBar::SetHint(std::string_view text) {
  auto& bar = static_cast<StatusBarImpl&>(impl());
  // A tip breaks lines at CR LF once it has a width to break at.
  std::wstring wide = corvalin::to_wide(c_string_part(text));
  bar.tip_text.clear();
  for (const wchar_t c : wide) {
    if (c == L'\n') bar.tip_text += L'\r';
    bar.tip_text += c;
  }
  if (bar.tip == nullptr) {
    if (bar.tip_text.empty()) return;
    init_tip_class();
    bar.tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, bar.hwnd, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
    if (bar.tip == nullptr) return;
    ::SendMessageW(bar.tip, TTM_SETMAXTIPWIDTH, 0, ::GetSystemMetrics(SM_CXSCREEN));
    TOOLINFOW tool = tool_of(bar);
    ::SendMessageW(bar.tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return;
  }
  // An empty text shows no tip.
  TOOLINFOW tool = tool_of(bar);
  ::SendMessageW(bar.tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace platform
