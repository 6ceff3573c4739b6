// about_shot_win32 PICTURE: the Win32 window as the program starts it (with
// the program's manifest), Help > "About Corvalin" opened with its F1 key, and
// the screen's pixels of the box, frame included, saved as PICTURE, a 24-bit
// BMP. Made for scripts/screenshot-windows.sh, which runs it under Wine on
// Xvfb.
#include <cstdio>
#include <string>

#include "platform/application.hpp"
#include "platform/win32/native.hpp"
#include "ui/Unit1.hpp"

#include "message_pump.hpp"
#include "screen_bmp.hpp"

namespace {

const char* picture = nullptr;
bool saved = false;
int ticks = 0;

BOOL CALLBACK shoot_box(::HWND window, LPARAM) {
  char window_class[32] = {};
  ::GetClassNameA(window, window_class, sizeof window_class);
  if (std::string(window_class) != "#32770" || !::IsWindowVisible(window)) return TRUE;
  saved = corvalin_test::save_bmp(window, picture);
  ::PostMessageA(window, WM_COMMAND, IDOK, 0);
  return FALSE;
}

// Runs inside the box's own message loop; a few ticks give it time to be
// drawn.
void CALLBACK take_picture(::HWND, UINT, UINT_PTR timer, DWORD) {
  if (++ticks < 10) return;
  if (!::EnumThreadWindows(::GetCurrentThreadId(), shoot_box, 0) || ticks > 100) {
    ::KillTimer(nullptr, timer);
  }
}

}  // namespace

int main(int argc, char** argv) {
  platform::Application().Initialize(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: about_shot_win32 PICTURE\n");
    return 2;
  }
  picture = argv[1];
  Form1 = new TForm1();
  Form1->Show();
  for (int i = 0; i < 10; ++i) {
    corvalin_test::pump_messages();
    ::Sleep(50);
  }
  ::SetTimer(nullptr, 0, 50, take_picture);
  // F1 as the keyboard gives it, through what the message loop does first.
  MSG key{};
  key.hwnd = ::GetFocus();
  key.message = WM_KEYDOWN;
  key.wParam = VK_F1;
  platform::win32::loop_key(key);
  delete Form1;
  return saved ? 0 : 1;
}
