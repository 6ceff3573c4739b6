/*
 * Puts a hook in place of the system's beep and checks that it gets the beep types until an empty
 * hook clears it.
 */
#include "platform/sound.hpp"

#include <gtest/gtest.h>

#include <vector>

TEST(MessageBeep, HookTakesTheBeepsUntilCleared) {
  std::vector<platform::UINT> beeps;
  platform::SetMessageBeepHook([&](platform::UINT type) { beeps.push_back(type); });
  platform::MessageBeep(0);
  platform::MessageBeep(0);
  platform::SetMessageBeepHook({});
  platform::MessageBeep(0);  // the system's sound now, not the hook
  EXPECT_EQ(beeps, (std::vector<platform::UINT>{0, 0}));
}
