#include "platform/status_bar.hpp"
#include "platform/common/c_string.hpp"

#include "platform/win32/native.hpp"

namespace platform {
namespace {

// One line of the window font, inside the sunken edge.
int line_height() {
  const ::HDC dc = ::GetDC(nullptr);
  const HGDIOBJ old = ::SelectObject(dc, win32::ui_font());
  TEXTMETRICA metrics{};
  ::GetTextMetricsA(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return metrics.tmHeight + 2 * ::GetSystemMetrics(SM_CYEDGE) + 2;
}

}  // namespace

TStatusBar::TStatusBar(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<TWinControl::Impl>()) {
  impl().attach(this, parent);
  impl().align = TAlign::alBottom;
  impl().height = win32::unscale(line_height());
  impl().colour = TColor::clBtnFace;
  impl().create_window(
      0, "STATIC",
      WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_CENTERIMAGE);
}

void TStatusBar::SetSimpleText(std::string_view text) {
  const std::string line(c_string_part(text));
  ::SetWindowTextA(impl().hwnd, line.c_str());
}

std::string TStatusBar::SimpleText() const {
  const int length = ::GetWindowTextLengthA(impl().hwnd);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextA(impl().hwnd, text.data(), length + 1)));
  return text;
}

}  // namespace platform
