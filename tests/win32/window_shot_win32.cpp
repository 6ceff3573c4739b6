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

namespace {

void settle() {
  for (int i = 0; i < 10; ++i) {
    corvalin_test::pump_messages();
    ::Sleep(50);
  }
}

bool save_bmp(::HWND window, const char* path) {
  ::RECT frame;
  ::GetWindowRect(window, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const ::HDC screen = ::GetDC(nullptr);
  const ::HDC memory = ::CreateCompatibleDC(screen);
  const ::HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  const ::HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
  ::SelectObject(memory, old);

  ::BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;  // bottom-up, as BMP files store rows
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  const int row = (width * 3 + 3) & ~3;
  std::vector<char> pixels(static_cast<std::size_t>(row) * height);
  ::GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<::BITMAPINFO*>(&info),
              DIB_RGB_COLORS);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);

  ::BITMAPFILEHEADER head{};
  head.bfType = 0x4D42;  // "BM"
  head.bfOffBits = sizeof head + sizeof info;
  head.bfSize = head.bfOffBits + static_cast<::DWORD>(pixels.size());
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  bool written = std::fwrite(&head, sizeof head, 1, file) == 1 &&
                 std::fwrite(&info, sizeof info, 1, file) == 1 &&
                 std::fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
  return std::fclose(file) == 0 && written;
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
  const bool saved = save_bmp(window, argv[2]);
  delete Form1;
  return saved ? 0 : 1;
}
