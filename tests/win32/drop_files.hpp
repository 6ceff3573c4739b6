// Test support: a real shell drop, as the shell makes it: a DROPFILES block
// in movable global memory with the 8-bit paths behind it, each ended by a
// byte 0 and the list by one more, posted to the window as WM_DROPFILES.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <shlobj.h>
#include <windows.h>

namespace corvalin_test {

inline HGLOBAL make_drop(const std::vector<std::string>& paths) {
  std::size_t size = sizeof(DROPFILES) + 1;
  for (const std::string& path : paths) size += path.size() + 1;
  const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* head = static_cast<DROPFILES*>(::GlobalLock(block));
  head->pFiles = sizeof(DROPFILES);
  head->fWide = FALSE;
  char* at = reinterpret_cast<char*>(head) + sizeof(DROPFILES);
  for (const std::string& path : paths) {
    std::memcpy(at, path.c_str(), path.size() + 1);
    at += path.size() + 1;
  }
  ::GlobalUnlock(block);
  return block;
}

inline void post_drop(::HWND window, const std::vector<std::string>& paths) {
  ::PostMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop(paths)), 0);
}

}  // namespace corvalin_test
