// Test support: the Qt widget behind a platform control, for what only the
// toolkit shows (geometry, the item view).
#pragma once

#include <QAbstractItemView>
#include <QWidget>

#include "platform/control.hpp"
#include "platform/qt/control_impl.hpp"

namespace corvalin_test {

inline QWidget& window_of(const platform::TWinControl& control) {
  return *control.impl().widget;
}

// For a list control, whose widget is an item view.
inline QAbstractItemView& item_view_of(const platform::TWinControl& control) {
  return *static_cast<QAbstractItemView*>(&window_of(control));
}

}  // namespace corvalin_test
