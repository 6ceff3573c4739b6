/*
 * Sends a beep to the hook while one is set, otherwise to the backend; setting an empty hook
 * restores the backend.
 */
#include "platform/sound.hpp"

#include "platform/common/system_beep.hpp"

namespace platform {
namespace {

TBeepHook& beep_hook() {
  static TBeepHook hook;
  return hook;
}

}  // namespace

void MessageBeep(UINT type) {
  if (beep_hook()) {
    beep_hook()(type);
  } else {
    backend::system_beep(type);
  }
}

void SetMessageBeepHook(TBeepHook hook) {
  beep_hook() = std::move(hook);
}

}  // namespace platform
