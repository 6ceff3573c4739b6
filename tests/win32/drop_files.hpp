// Test support: a real shell drop, as Explorer makes it: a DROPFILES block in
// movable global memory with the paths behind it in UTF-16 (fWide), each
// ended by a 0 and the list by one more, posted to the window as
// WM_DROPFILES. The paths are given as UTF-8 and converted by the system, not
// by the program's own conversion under test.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <shlobj.h>
#include <windows.h>

#include "system_text.hpp"

namespace corvalin_test {

inline HGLOBAL make_drop(const std::vector<std::string>& paths) {
  std::wstring list;
  for (const std::string& path : paths) list += system_wide(path) + L'\0';
  list += L'\0';
  const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT,
                                      sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
  auto* head = static_cast<DROPFILES*>(::GlobalLock(block));
  head->pFiles = sizeof(DROPFILES);
  head->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(head) + sizeof(DROPFILES), list.data(),
              list.size() * sizeof(wchar_t));
  ::GlobalUnlock(block);
  return block;
}

inline void post_drop(::HWND window, const std::vector<std::string>& paths) {
  ::PostMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop(paths)), 0);
}

}  // namespace corvalin_test
