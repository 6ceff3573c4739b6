#include "platform/sound.hpp"

#include "platform/win32/native.hpp"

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
    ::MessageBeep(type);
  }
}

void SetMessageBeepHook(TBeepHook hook) {
  beep_hook() = std::move(hook);
}

}  // namespace platform
