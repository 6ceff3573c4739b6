#include "platform/sound.hpp"

#include <QApplication>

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
    return;
  }
  QApplication::beep();
}

void SetMessageBeepHook(TBeepHook hook) {
  beep_hook() = std::move(hook);
}

}  // namespace platform
