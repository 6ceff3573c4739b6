// Work that runs off the window's thread (a folder scan, a large paste)
// hands its results back through here, so that only the window's thread
// touches controls.
#pragma once

#include <functional>

namespace platform {

// Runs callback on the thread of the message loop, after the messages
// already waiting, in the order posted. Safe to call from any thread.
// Nothing runs before the application object exists or after it is gone;
// an exception the callback throws goes to the application's error box.
void PostToMainThread(std::function<void()> callback);

}  // namespace platform
