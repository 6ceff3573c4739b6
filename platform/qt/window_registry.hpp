// The stand-in's windows: each control's widget gets a handle the first time
// it is asked for, a message procedure and a drop registration. Handles are
// never reused, so a handle kept past its widget finds nothing instead of a
// stranger's window.
#pragma once

#include <QWidget>

#include "platform/win_types.hpp"

namespace platform::qt {

[[nodiscard]] HWND register_window(QWidget* widget);
void unregister_window(HWND window);
[[nodiscard]] QWidget* widget_of(HWND window);
// The window that takes files dropped on widget: the widget's own or its
// nearest ancestor's, when registered as accepting drops; nullptr otherwise.
[[nodiscard]] HWND drop_window_for(QWidget* widget);

// Starts turning Qt's drop events into WM_DROPFILES (once per program).
void install_drop_target();

}  // namespace platform::qt
