// What a menu item is on every backend: its caption, mark and keys as set, and
// a click as a dispatched OnClick. The backends only show them.
#include "platform/menu.hpp"

#include "platform/application.hpp"

namespace platform {

std::string TMenuItem::Caption() const {
  return caption_;
}

bool TMenuItem::Checked() const {
  return checked_;
}

void TMenuItem::SetChecked(bool on) {
  checked_ = on;
  ShowChecked();
}

void TMenuItem::SetShortCut(const std::string& keys) {
  shortcut_ = keys;
  ShowShortCut();
}

std::string TMenuItem::ShortCut() const {
  return shortcut_;
}

void TMenuItem::Click() {
  Application().Dispatch(this, [this] {
    if (OnClick) OnClick(this);
  });
}

}  // namespace platform
