// The main menu bar and its items. A caption marks its access key with '&'
// in front of the letter ("&File", "E&xit"): Alt and the letter open a bar
// entry, the letter alone chooses an item of an open drop-down, and the
// letter is shown underlined as the system shows access keys; "&&" shows one
// '&'. Shortcuts only where set.
#pragma once

#include <string>
#include <vector>

#include "platform/object.hpp"

namespace platform {

class TForm;

class TMenuItem : public TComponent {
 public:
  struct Impl;
  // An item on the menu bar (parent nullptr) or inside the parent's drop-down.
  TMenuItem(TComponent* owner, TMenuItem* parent, const std::string& caption);
  ~TMenuItem() override;

  // As set, access-key marks included.
  [[nodiscard]] std::string Caption() const;
  [[nodiscard]] bool Checked() const;
  void SetChecked(bool on);
  // Keys as platform/common/shortcut.hpp reads them ("Ctrl+O",
  // "Ctrl+Shift+V", "F1"; "" for none): shown beside the caption of an item
  // in a drop-down, and they run the item while its form is active, unless
  // the focused control uses them itself (a text pane its Ctrl+V, Ctrl+C,
  // Ctrl+X, Ctrl+A, Ctrl+Z). Other text fails with std::invalid_argument.
  void SetShortCut(const std::string& keys);
  // In the spelling the menus show ("ctrl+o" gives "Ctrl+O").
  [[nodiscard]] std::string ShortCut() const;
  // Further keys that run the item as its shortcut does, not shown.
  void SetSecondaryShortCuts(const std::vector<std::string>& keys);
  [[nodiscard]] const std::vector<std::string>& SecondaryShortCuts() const {
    return secondary_shortcuts_;
  }
  // Runs OnClick exactly as choosing the item does.
  void Click();

  TNotifyEvent OnClick;

  [[nodiscard]] Impl& impl() const { return *impl_; }

 private:
  // The backend shows the mark or the keys anew (platform/common/menu.cpp
  // keeps them).
  void ShowChecked();
  void ShowShortCut();

  std::unique_ptr<Impl> impl_;
  std::string caption_;
  std::string shortcut_;
  std::vector<std::string> secondary_shortcuts_;
  bool checked_ = false;
};

// The keys that end a program on this system, for the item that does:
// "Ctrl+Q" where the desktop has that convention (Linux); "" on Windows,
// where the system's own Alt+F4 closes the window.
[[nodiscard]] std::string QuitShortCut();

class TMainMenu : public TComponent {
 public:
  struct Impl;
  explicit TMainMenu(TForm* owner);
  ~TMainMenu() override;
  // Bar entries in the order added.
  void Add(TMenuItem* item);

  [[nodiscard]] Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
