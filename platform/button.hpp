// A push button with a caption.
#pragma once

#include <string>

#include "platform/control.hpp"

namespace platform {

class TButton : public TWinControl {
 public:
  // Takes the keyboard focus and is reached with Tab.
  TButton(TComponent* owner, TWinControl* parent, const std::string& caption);

  // Raises OnClick exactly as pressing the button does.
  void Click();

  TNotifyEvent OnClick;
};

}  // namespace platform
