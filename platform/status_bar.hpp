// A one-line text along the bottom of a form, for what the window has to say
// about its contents without taking a pane's place.
#pragma once

#include <string>
#include <string_view>

#include "platform/control.hpp"

namespace platform {

class TStatusBar : public TWinControl {
 public:
  // Aligned to the bottom, one line of the window font high.
  TStatusBar(TComponent* owner, TWinControl* parent);

  // The text up to its first byte 0, on one line, as it is.
  void SetSimpleText(std::string_view text);
  [[nodiscard]] std::string SimpleText() const;
  // The tip shown while the pointer rests on the line: the text up to its
  // first byte 0, a LF starting a new line of it; empty for no tip. The
  // system's tip on Windows holds about 1,000 characters of it.
  void SetHint(std::string_view text);
};

}  // namespace platform
