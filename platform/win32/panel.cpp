/*
 * Draws a raised edge around a child window and keeps that same edge out of the area its contents
 * are laid out in, so the two must agree on the width.
 */
#include "platform/panel.hpp"

#include "platform/win32/native.hpp"

namespace platform {
namespace {

constexpr int bevel_width = 1;

struct PanelImpl : TWinControl::Impl {
  bool handle(::UINT message, ::WPARAM wparam, ::LPARAM lparam, ::LRESULT& result) override {
    if (message != WM_PAINT) return Impl::handle(message, wparam, lparam, result);
    // BeginPaint also validates the window; without it WM_PAINT would keep coming.
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(hwnd, &paint);
    RECT area;
    ::GetClientRect(hwnd, &area);
    ::DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT);
    ::EndPaint(hwnd, &paint);
    return true;
  }

  RECT layout_area() const override {
    RECT area = Impl::layout_area();
    ::InflateRect(&area, -bevel_width, -bevel_width);
    // With a 100 by 50 base area this leaves 98 by 48, starting one pixel in.
    return area;
  }
};

}  // namespace

TPanel::TPanel(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<PanelImpl>()) {
  impl().attach(this, parent);
  impl().colour = TColor::clBtnFace;
  impl().create_window(0, "CorvalinPanel", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
}

}  // namespace platform
