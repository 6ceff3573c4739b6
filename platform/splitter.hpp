// A bar the user drags to share its parent's width between the client
// control and the right-aligned control beside the bar, as the VCL's
// TSplitter does.
#pragma once

#include "platform/control.hpp"

namespace platform {

class TSplitter : public TWinControl {
 public:
  // Aligned to the right, 3 pixels wide, with the sizing cursor and no stop
  // in the tab order. It resizes the right-aligned control placed before it
  // in the same parent, on whose left edge it then stands: dragging it left
  // widens that control. A drag keeps the control at least its minimum
  // (SetMinSize) and the parent's client control at least its own, and
  // leaves the control the width it was dragged to.
  TSplitter(TComponent* owner, TWinControl* parent);

  // Raised by a double-click on the bar.
  TNotifyEvent OnDblClick;
};

}  // namespace platform
