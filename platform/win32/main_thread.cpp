#include "platform/main_thread.hpp"

#include <deque>
#include <mutex>
#include <utility>

#include "platform/win32/native.hpp"

// Outside the namespace, where the macro's HWND is the system's.
static const ::HWND message_only_parent = HWND_MESSAGE;

namespace platform {
namespace {

constexpr ::UINT run_posted = WM_APP + 0x31;

struct Posted {
  std::mutex mutex;
  std::deque<std::function<void()>> callbacks;
  ::HWND window = nullptr;  // set and cleared on the window's thread, under mutex
};

Posted& posted() {
  static Posted state;
  return state;
}

void run_posted_callbacks() {
  for (;;) {
    std::function<void()> callback;
    {
      const std::lock_guard lock(posted().mutex);
      if (posted().callbacks.empty()) return;
      callback = std::move(posted().callbacks.front());
      posted().callbacks.pop_front();
    }
    Application().Dispatch(nullptr, callback);
  }
}

::LRESULT CALLBACK posted_window_proc(::HWND window, ::UINT message, ::WPARAM wparam,
                                      ::LPARAM lparam) {
  if (message == run_posted) {
    run_posted_callbacks();
    return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

namespace win32 {

// A message-only window receives the wake-ups: unlike a thread message, its
// messages are also delivered while a message box or dialog runs its own loop.
void open_main_thread_queue() {
  static const wchar_t class_name[] = L"CorvalinPosted";
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = posted_window_proc;
  window_class.hInstance = ::GetModuleHandleW(nullptr);
  window_class.lpszClassName = class_name;
  ::RegisterClassW(&window_class);
  const ::HWND window = ::CreateWindowExW(0, class_name, L"", 0, 0, 0, 0, 0, message_only_parent,
                                          nullptr, window_class.hInstance, nullptr);
  const std::lock_guard lock(posted().mutex);
  posted().window = window;
  if (!posted().callbacks.empty()) ::PostMessageW(window, run_posted, 0, 0);
}

void close_main_thread_queue() {
  ::HWND window = nullptr;
  {
    const std::lock_guard lock(posted().mutex);
    window = std::exchange(posted().window, nullptr);
    posted().callbacks.clear();
  }
  if (window) ::DestroyWindow(window);
}

}  // namespace win32

void PostToMainThread(std::function<void()> callback) {
  const std::lock_guard lock(posted().mutex);
  if (!posted().window) return;
  posted().callbacks.push_back(std::move(callback));
  // One wake-up for a queue that was empty; later callbacks ride along.
  if (posted().callbacks.size() == 1) ::PostMessageW(posted().window, run_posted, 0, 0);
}

}  // namespace platform
