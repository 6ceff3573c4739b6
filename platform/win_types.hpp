// The Windows handle and message types that the window code passes around.
// On the Win32 backend they carry the system's values; elsewhere the backend's
// own stand-in gives them meaning. Opaque on purpose: no system header here.
#pragma once

#include <cstdint>

namespace platform {

struct HWND__;
using HWND = HWND__*;
struct HDROP__;
using HDROP = HDROP__*;
// A window procedure as the window code sees it: a value to keep, install and
// call through CallWindowProcA, never to call directly.
struct WNDPROC__;
using WNDPROC = WNDPROC__*;

using UINT = std::uint32_t;
using BOOL = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// A message as an object method receives it.
struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

}  // namespace platform
