// A container with a one-pixel raised bevel and no caption.
#pragma once

#include "platform/control.hpp"

namespace platform {

class TPanel : public TWinControl {
 public:
  TPanel(TComponent* owner, TWinControl* parent);
};

}  // namespace platform
