/*
 * A narrow vertical bar that changes the width of the control docked before it when dragged
 * sideways. A press records the pointer's screen position and that control's width, each move
 * computes a new width from these two, and the release or a loss of the capture ends the drag. The
 * pointer resized doubles as the drag's state: it is null whenever no drag goes on. A double click
 * goes to OnDblClick through the application's Dispatch.
 */
#include "platform/splitter.hpp"

#include <algorithm>

#include "platform/win32/native.hpp"

namespace platform {
namespace {

// In 96 dpi pixels, like the other widths stored in an Impl here.
constexpr int bar_width = 3;

// The mouse is captured from the press to the release, so the drag goes on
// wherever the pointer goes, and its place is taken on the screen: the bar
// itself moves under it.
struct SplitterImpl : TWinControl::Impl {
  bool handle(::UINT message, ::WPARAM wparam, ::LPARAM lparam, ::LRESULT& result) override {
    switch (message) {
      case WM_SETCURSOR:
        if (LOWORD(lparam) != HTCLIENT) break;
        ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_SIZEWE)));
        // TRUE stops further processing, which would put another cursor in place of this one.
        result = TRUE;
        return true;
      case WM_LBUTTONDOWN:
        press(screen_x(lparam));
        return true;
      case WM_MOUSEMOVE:
        if (resized && ::GetCapture() == hwnd) drag_to(screen_x(lparam));
        return true;
      case WM_LBUTTONUP:
        if (resized) ::ReleaseCapture();
        resized = nullptr;
        return true;
      case WM_CAPTURECHANGED:
        // Another window took the capture: the drag ends and the width reached so far stays.
        resized = nullptr;
        return true;
      case WM_LBUTTONDBLCLK: {
        resized = nullptr;
        auto* splitter = static_cast<TSplitter*>(object);
        Application().Dispatch(splitter, [splitter] {
          if (splitter->OnDblClick) splitter->OnDblClick(splitter);
        });
        return true;
      }
      default:
        break;
    }
    return Impl::handle(message, wparam, lparam, result);
  }

  [[nodiscard]] int screen_x(::LPARAM lparam) const {
    // The coordinates are signed 16-bit values. Left of the bar x is negative, and without the
    // cast to short -1 would read as 65535.
    POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    ::ClientToScreen(hwnd, &at);
    return at.x;
  }

  void press(int x) {
    // Without a docked neighbour that has a window, resized stays null and the moves that follow
    // do nothing.
    resized = docked_before();
    if (!resized || !resized->hwnd) {
      resized = nullptr;
      return;
    }
    RECT area;
    ::GetWindowRect(resized->hwnd, &area);
    press_x = x;
    start_width = area.right - area.left;
    ::SetCapture(hwnd);
  }

  // The resized control lies to the right of the bar, so moving left widens it: 300 wide, pressed
  // at 500 and now at 480 gives 320. Working from the press rather than the last move keeps
  // rounding from adding up. Needs resized to be set.
  void drag_to(int x) {
    const int least = resized->least().width;
    // Keeps the upper bound from falling below the lower, which std::clamp requires; with too
    // little room the least width wins.
    const int most = std::max(least, parent->room_for(resized));
    const int width = std::clamp(start_width + press_x - x, least, most);
    // Rounded up, so that the width scaled back to the screen is not below the clamped one.
    const int width96 = win32::unscale_up(width);
    if (width96 == resized->width) return;
    resized->width = width96;
    resized->relayout();
  }

  Impl* resized = nullptr;  // while a drag goes on
  int press_x = 0;
  int start_width = 0;
};

}  // namespace

TSplitter::TSplitter(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<SplitterImpl>()) {
  // attach() comes before create_window(), which creates the window in the parent given here.
  impl().attach(this, parent);
  impl().align = TAlign::alRight;
  impl().width = bar_width;
  impl().colour = TColor::clBtnFace;
  impl().create_window(0, "CorvalinSplitter", WS_CHILD | WS_VISIBLE);
}

}  // namespace platform
