// Subclassing a window: reading and replacing its message procedure, calling
// the former one, and binding a method of one object as a procedure.
#pragma once

#include <functional>

#include "platform/win_types.hpp"

namespace platform {

inline constexpr int window_proc_index = -4;

// index window_proc_index: the window's current procedure, as a LONG_PTR.
LONG_PTR GetWindowLongA(HWND window, int index);
// index window_proc_index: installs the procedure; returns the former one.
LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value);
// Runs procedure for the message and returns its result.
LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Delivers a message to the window's current procedure, synchronously.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// A procedure entry that hands every message to method, with Result starting
// at 0, and returns the Result the method leaves. Release it with
// FreeObjectInstance once it is no longer installed anywhere. The procedure
// catches nothing: an exception from method goes on to the caller of
// SendMessageA, or, where the system itself delivered the message, to the
// application's exception handler at the backend's boundary with the system.
using TWndMethod = std::function<void(TMessage&)>;
WNDPROC MakeObjectInstance(TWndMethod method);
void FreeObjectInstance(WNDPROC instance);

}  // namespace platform
