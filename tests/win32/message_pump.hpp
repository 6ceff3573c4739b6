// Test support: running the thread's messages the way the message loop would.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace corvalin_test {

// Dispatches every message waiting for this thread, including those that
// dispatching them posts.
inline void pump_messages() {
  MSG message;
  while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
}

}  // namespace corvalin_test
