// The system's default sound.
#pragma once

#include <functional>

#include "platform/win_types.hpp"

namespace platform {

// Type 0: the default sound; returns at once.
void MessageBeep(UINT type);

// Tests take the beeps here instead of sounding them; an empty hook restores
// the sound.
using TBeepHook = std::function<void(UINT type)>;
void SetMessageBeepHook(TBeepHook hook);

}  // namespace platform
