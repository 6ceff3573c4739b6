#include "platform/status_bar.hpp"
#include "core/utf16.hpp"
#include "platform/common/c_string.hpp"

#include "platform/win32/native.hpp"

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
};

}  // namespace

TStatusBar::TStatusBar(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<StatusBarImpl>()) {
  impl().attach(this, parent);
  impl().align = TAlign::alBottom;
  impl().height = win32::unscale(line_height());
  impl().colour = TColor::clBtnFace;
  impl().create_window(
      0, "STATIC",
      WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_CENTERIMAGE);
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

}  // namespace platform
