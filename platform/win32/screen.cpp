/*
 * Converts lengths between 96 dpi pixels and the screen's own pixels, and hands out the shared
 * fonts, a utility window and system colour indices. The screen's dpi is read once, at first use,
 * and both the conversions and the font heights derive from it, so a later change of dpi goes
 * unnoticed here. Fonts and window are likewise made on the first call and kept, so callers share
 * them and must not destroy them.
 */
#include "platform/win32/native.hpp"

namespace platform::win32 {
namespace {

int screen_dpi() {
  static const int dpi = [] {
    HDC screen = ::GetDC(nullptr);
    const int value = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ::ReleaseDC(nullptr, screen);
    return value > 0 ? value : 96;
  }();
  return dpi;
}

}  // namespace

// MulDiv rounds to the nearest pixel, halves up: 3 at 144 dpi is 4.5 and gives 5.
int scale(int pixels96) {
  return ::MulDiv(pixels96, screen_dpi(), 96);
}
int unscale(int pixels) {
  return ::MulDiv(pixels, 96, screen_dpi());
}
// Rounds so that scaling back never falls short of pixels. At 288 dpi, 4 pixels unscale to 1,
// which scales to only 3, so the answer is 2.
int unscale_up(int pixels) {
  const int rounded = unscale(pixels);
  return scale(rounded) < pixels ? rounded + 1 : rounded;
}

namespace {

// 8 point: a character height of 11 pixels at 96 dpi.
HFONT window_font(int weight) {
  // A negative height asks for the height of the characters, a positive one would ask for that of
  // the whole cell.
  return ::CreateFontW(-::MulDiv(8, screen_dpi(), 72), 0, 0, 0, weight, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
}

}  // namespace

HFONT ui_font() {
  static const HFONT font = window_font(FW_NORMAL);
  return font;
}

HFONT ui_bold_font() {
  static const HFONT font = window_font(FW_BOLD);
  return font;
}

::HWND utility_window() {
  static const ::HWND window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr,
                                                 ::GetModuleHandleW(nullptr), nullptr);
  return window;
}

int system_colour(TColor colour) {
  switch (colour) {
    case TColor::clBtnFace:
      return COLOR_BTNFACE;
    case TColor::clInactiveBorder:
      return COLOR_INACTIVEBORDER;
    case TColor::clWindow:
      return COLOR_WINDOW;
    case TColor::clDefault:
      break;
  }
  // No system index. 0 could not say so, since it is itself a valid COLOR_ index.
  return -1;
}

}  // namespace platform::win32
