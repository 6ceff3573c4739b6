// What a windowed control is on Qt: its widget, the widget its child controls
// go into, and its stand-in window handle. Private to the backend.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/control.hpp"

namespace platform {

struct TWinControl::Impl {
  // container: where child controls are placed (a form's central widget);
  // nullptr for the widget itself.
  explicit Impl(QWidget* widget, QWidget* container = nullptr);

  // Qt may delete a widget with its parent before the control goes, so the
  // control only holds guarded pointers.
  QPointer<QWidget> widget;
  QPointer<QWidget> container;
  HWND handle = nullptr;
  int tab_order = -1;
};

namespace qt {

// The widget a control created inside parent gets as its Qt parent.
[[nodiscard]] QWidget* container_of(TWinControl* parent);
// Puts a new control's widget under the parent's alignment layout.
void place(QWidget* widget, TWinControl* parent);

// Sizes are given in pixels at 96 dpi.
[[nodiscard]] double dpi_scale(const QWidget* widget);
[[nodiscard]] int scaled(int pixels, const QWidget* widget);

}  // namespace qt
}  // namespace platform
