// Test support: the screen's pixels of a window, frame included, saved as a
// 24-bit BMP, for the pictures of the Win32 windows in the README.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <vector>

namespace corvalin_test {

inline bool save_bmp(::HWND window, const char* path) {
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

}  // namespace corvalin_test
