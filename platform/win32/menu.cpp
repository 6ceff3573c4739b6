/*
 * Keeps menus as a tree of items and builds the system's menu bar from it. A change to the tree or
 * to a shortcut builds the whole bar again, once the menu is attached to a form; a changed check
 * mark is set in place. Commands and shortcuts come back through the run_menu functions, which
 * search the same tree and click the item found.
 */
#include "platform/menu.hpp"

#include <algorithm>

#include "core/utf16.hpp"
#include "platform/common/shortcut.hpp"
#include "platform/win32/native.hpp"

namespace platform {

// The links are plain pointers and own nothing; the destructors of items and menus take themselves
// out of them.
struct TMenuItem::Impl {
  TMenuItem* parent = nullptr;
  std::vector<TMenuItem*> children;
  TMainMenu* menu = nullptr;  // the bar that holds this item, for bar entries
  UINT id = 0;
};

struct TMainMenu::Impl {
  TForm* owner = nullptr;
  TForm* form = nullptr;  // the form whose bar shows this menu
  std::vector<TMenuItem*> items;
};

namespace {

// Command ids of menu items; 0 is what a bar entry with a drop-down has.
UINT next_id = 100;

// The system reads the '&' marks of menu.hpp as they stand. A bar entry
// shows no keys: there a tab would move the caption to the bar's far end.
void append(HMENU into, TMenuItem* item) {
  const TMenuItem::Impl& impl = item->impl();
  std::string text = item->Caption();
  // The system sets what follows a tab at the right of the drop-down, so "Open" with Ctrl+O
  // becomes "Open\tCtrl+O".
  if (impl.parent && !item->ShortCut().empty()) text += "\t" + item->ShortCut();
  if (impl.children.empty()) {
    ::AppendMenuW(into, MF_STRING | (item->Checked() ? MF_CHECKED : MF_UNCHECKED), impl.id,
                  corvalin::to_wide(text).c_str());
    return;
  }
  // Appending hands the drop-down to the menu above it, so destroying the bar later destroys the
  // drop-downs too.
  const HMENU drop_down = ::CreatePopupMenu();
  for (TMenuItem* child : impl.children) append(drop_down, child);
  ::AppendMenuW(into, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(drop_down),
                corvalin::to_wide(text).c_str());
}

// Climbs to the bar entry, the only item that knows its menu. Gives null while that entry has not
// been added to one.
TMainMenu* menu_of(const TMenuItem* item) {
  while (item->impl().parent) item = item->impl().parent;
  return item->impl().menu;
}

void rebuild(TMainMenu* menu) {
  // Does nothing before the menu has a form, so a tree can be put together first and built once by
  // attach_menu().
  if (menu && menu->impl().form) win32::attach_menu(*menu, *menu->impl().form);
}

bool runs_on(const std::string& keys, const TShortCut& pressed) {
  return !keys.empty() && parse_shortcut(keys) == pressed;
}

// Depth first in menu order, and the first match wins: an item's own keys, then its secondary
// ones, then its children.
TMenuItem* find_shortcut(const std::vector<TMenuItem*>& items, const TShortCut& pressed) {
  for (TMenuItem* item : items) {
    if (runs_on(item->ShortCut(), pressed)) return item;
    for (const std::string& keys : item->SecondaryShortCuts()) {
      if (runs_on(keys, pressed)) return item;
    }
    if (TMenuItem* found = find_shortcut(item->impl().children, pressed)) return found;
  }
  return nullptr;
}

TMenuItem* find(const std::vector<TMenuItem*>& items, UINT id) {
  for (TMenuItem* item : items) {
    if (item->impl().id == id) return item;
    if (TMenuItem* found = find(item->impl().children, id)) return found;
  }
  return nullptr;
}

}  // namespace

std::string QuitShortCut() {
  return "";
}

TMenuItem::TMenuItem(TComponent* owner, TMenuItem* parent, const std::string& caption)
    : TComponent(owner), impl_(std::make_unique<Impl>()), caption_(caption) {
  impl_->parent = parent;
  impl_->id = next_id++;
  if (parent) {
    // An item without a parent gets no place here; TMainMenu::Add() makes it a bar entry.
    parent->impl_->children.push_back(this);
    rebuild(menu_of(parent));
  }
}

TMenuItem::~TMenuItem() {
  // The bar keeps its entry until it is built again; a command id without an
  // item does nothing.
  if (impl_->parent) std::erase(impl_->parent->impl_->children, this);
  if (impl_->menu) std::erase(impl_->menu->impl().items, this);
  // Children are not deleted here; clearing their link keeps menu_of() from climbing into a
  // destroyed item.
  for (TMenuItem* child : impl_->children) child->impl_->parent = nullptr;
}

void TMenuItem::ShowChecked() {
  TMainMenu* menu = menu_of(this);
  // By command the system searches the drop-downs as well, so the bar's handle is enough and
  // nothing is rebuilt.
  if (menu && menu->impl().form) {
    ::CheckMenuItem(::GetMenu(win32::native(menu->impl().form->Handle())), impl_->id,
                    MF_BYCOMMAND | (checked_ ? MF_CHECKED : MF_UNCHECKED));
  }
}

void TMenuItem::ShowShortCut() {
  rebuild(menu_of(this));
}

TMainMenu::TMainMenu(TForm* owner) : TComponent(owner), impl_(std::make_unique<Impl>()) {
  impl_->owner = owner;
}

TMainMenu::~TMainMenu() {
  // The items may outlive the menu, so their pointers to it are cleared.
  for (TMenuItem* item : impl_->items) item->impl().menu = nullptr;
  if (TForm* form = impl_->form) {
    win32::forget_menu(*form, *this);
    const ::HWND window = win32::native(form->Handle());
    if (window && ::IsWindow(window)) {
      // The bar is fetched before it is taken off the window, as the system destroys only a menu
      // still attached when the window goes.
      const HMENU bar = ::GetMenu(window);
      ::SetMenu(window, nullptr);
      if (bar) ::DestroyMenu(bar);
    }
  }
}

void TMainMenu::Add(TMenuItem* item) {
  item->impl().menu = this;
  impl_->items.push_back(item);
  rebuild(this);
}

namespace win32 {

void attach_menu(TMainMenu& menu, TForm& form) {
  menu.impl().form = &form;
  const HMENU bar = ::CreateMenu();
  for (TMenuItem* item : menu.impl().items) append(bar, item);
  const ::HWND window = native(form.Handle());
  // SetMenu replaces a bar without destroying it, so the former one is kept here and destroyed
  // after the new one is in place.
  const HMENU former = ::GetMenu(window);
  ::SetMenu(window, bar);
  if (former) ::DestroyMenu(former);
  ::DrawMenuBar(window);
}

bool run_menu_shortcut(TMainMenu& menu, const TShortCut& pressed) {
  TMenuItem* item = find_shortcut(menu.impl().items, pressed);
  if (!item) return false;
  item->Click();
  return true;
}

bool run_menu_command(TMainMenu& menu, UINT id) {
  TMenuItem* item = find(menu.impl().items, id);
  if (!item) return false;
  item->Click();
  return true;
}

}  // namespace win32
}  // namespace platform
