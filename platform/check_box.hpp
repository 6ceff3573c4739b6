// A check box with a caption.
#pragma once

#include <string>

#include "platform/control.hpp"

namespace platform {

class TCheckBox : public TWinControl {
 public:
  // Unchecked; takes the keyboard focus and is reached with Tab. Its least
  // width (SetMinSize) is that of the box with its caption, so a narrow
  // window does not cut the caption.
  TCheckBox(TComponent* owner, TWinControl* parent, const std::string& caption);

  [[nodiscard]] bool Checked() const;
  // Sets the mark; raises no OnClick.
  void SetChecked(bool on);
  // As the user's click or Space: turns the mark round, then raises OnClick.
  void Click();

  // Raised after the user turned the mark round.
  TNotifyEvent OnClick;
};

}  // namespace platform
