// Menus on Qt: a menu bar per main menu, a QAction per item, and a QMenu for
// an item once it has items of its own. Private to the backend.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <string>

#include "platform/menu.hpp"

namespace platform {

struct TMenuItem::Impl {
  QPointer<QAction> action;
  QPointer<QMenu> menu;  // created with the first item inside
};

struct TMainMenu::Impl {
  QPointer<QMenuBar> bar;
};

}  // namespace platform
