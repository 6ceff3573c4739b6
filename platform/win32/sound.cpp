/*
 * Plays the system sound that the given type selects.
 */
#include "platform/common/system_beep.hpp"
#include "platform/win32/native.hpp"

namespace platform::backend {

void system_beep(UINT type) {
  ::MessageBeep(type);
}

}  // namespace platform::backend
