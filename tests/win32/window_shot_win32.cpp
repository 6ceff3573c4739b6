// window_shot_win32 STREAM PICTURE: the Win32 window as the program starts it
// (with the program's manifest, so with its themed controls), STREAM dropped
// on it the way Explorer drops a file, and the screen's pixels of the window,
// frame included, saved as PICTURE, a 24-bit BMP. Made for
// scripts/screenshot-windows.sh, which runs it under Wine on Xvfb.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/application.hpp"
#include "platform/sound.hpp"
#include "ui/Unit1.hpp"

#include "drop_files.hpp"
#include "message_pump.hpp"
#include "screen_bmp.hpp"

namespace {

void settle() {
  for (int i = 0; i < 10; ++i) {
    corvalin_test::pump_messages();
    ::Sleep(50);
  }
}

}  // namespace

int main(int argc, char** argv) {
  platform::Application().Initialize(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_shot_win32 STREAM PICTURE\n");
    return 2;
  }
  platform::SetMessageBeepHook([](platform::UINT) {});
  Form1 = new TForm1();
  Form1->Show();
  const auto window = reinterpret_cast<::HWND>(Form1->Handle());
  settle();
  corvalin_test::post_drop(window, {argv[1]});
  settle();
  ::RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  settle();
  const bool saved = corvalin_test::save_bmp(window, argv[2]);
  delete Form1;
  return saved ? 0 : 1;
}
