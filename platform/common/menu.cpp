// What a menu item is on every backend: its caption, mark and keys as set, and
// a click as a dispatched OnClick. The backends only show them.
#include "platform/menu.hpp"

#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/application.hpp"
#include "platform/common/shortcut.hpp"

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

namespace {

// The keys in the one spelling the menus show. Text that names no keys is a
// programming fault, reported where it is made rather than by keys that
// silently do nothing.
std::string spelled(const std::string& keys) {
  const std::optional<TShortCut> parsed = parse_shortcut(keys);
  if (!parsed) throw std::invalid_argument("no shortcut keys: \"" + keys + "\"");
  return shortcut_text(*parsed);
}

}  // namespace

void TMenuItem::SetShortCut(const std::string& keys) {
  shortcut_ = keys.empty() ? keys : spelled(keys);
  ShowShortCut();
}

void TMenuItem::SetSecondaryShortCuts(const std::vector<std::string>& keys) {
  std::vector<std::string> all;
  all.reserve(keys.size());
  for (const std::string& each : keys) all.push_back(spelled(each));
  secondary_shortcuts_ = std::move(all);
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
