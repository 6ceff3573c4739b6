// The main menu bar and its items: no access keys; shortcuts only where set.
#pragma once

#include <string>

#include "platform/object.hpp"

namespace platform {

class TForm;

class TMenuItem : public TComponent {
 public:
  struct Impl;
  // An item on the menu bar (parent nullptr) or inside the parent's drop-down.
  TMenuItem(TComponent* owner, TMenuItem* parent, const std::string& caption);
  ~TMenuItem() override;

  [[nodiscard]] std::string Caption() const;
  [[nodiscard]] bool Checked() const;
  void SetChecked(bool on);
  // "Ctrl+" and one letter ("Ctrl+O"): shown beside the caption, and the
  // keys run the item while its form is active.
  void SetShortCut(const std::string& keys);
  [[nodiscard]] std::string ShortCut() const;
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
  bool checked_ = false;
};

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
