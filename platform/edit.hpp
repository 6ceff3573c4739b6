// A one-line box of text the user types into.
#pragma once

#include <string>

#include "platform/control.hpp"
#include "platform/object.hpp"

namespace platform {

class TEdit : public TWinControl {
 public:
  // Empty; takes the keyboard focus and is reached with Tab.
  TEdit(TComponent* owner, TWinControl* parent);

  // The text, UTF-8.
  [[nodiscard]] std::string Text() const;
  // Replaces the text and raises OnChange, as typing does.
  void SetText(const std::string& text);

  // Raised after every change of the text.
  TNotifyEvent OnChange;
};

}  // namespace platform
