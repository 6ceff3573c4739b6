// What each backend supplies for MessageBeep when no test hook is set.
#pragma once

#include "platform/win_types.hpp"

namespace platform::backend {

void system_beep(UINT type);

}  // namespace platform::backend
