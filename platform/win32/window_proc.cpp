#include "platform/window_proc.hpp"

#include <array>
#include <utility>

#include "platform/win32/native.hpp"

// MakeObjectInstance: the system calls a window procedure with four
// arguments and no context, so each bound method needs an entry point of its
// own. Writing machine code at run time would need executable memory and code
// per processor; instead a fixed table of compiled entries (a template
// instantiated once per slot) looks up its method in a slot array. One entry
// is in use per subclassed window, so a few dozen are plenty; running out is
// reported as an Exception.
//
// An entry is a boundary with the system: C++ exceptions cannot travel
// through the system's frames (on i686 they would end the program). The entry
// therefore catches. When it runs inside our own SendMessageA or
// CallWindowProcA the exception is kept and thrown again to their caller,
// which is where it would have arrived; otherwise the system delivered the
// message (the message loop, a modal loop) and the exception goes to the
// application's handler.

namespace platform {
namespace {

constexpr std::size_t slot_count = 64;

struct Slot {
  TWndMethod* method = nullptr;
  int running = 0;        // calls under way
  bool released = false;  // FreeObjectInstance came while a call was running
};

// Constant-initialised and trivially destructible, so entries stay usable
// while static objects are destroyed at exit.
std::array<Slot, slot_count> slots{};

// Our own calls into the system that hand an exception through.
int calls_under_way = 0;
std::exception_ptr pending;

template <typename Call>
auto call_system(Call call) {
  std::exception_ptr outer = std::exchange(pending, nullptr);
  ++calls_under_way;
  const auto result = call();
  --calls_under_way;
  if (std::exception_ptr mine = std::exchange(pending, outer)) std::rethrow_exception(mine);
  return result;
}

void finish(Slot& slot) {
  if (slot.released && slot.running == 0) {
    delete slot.method;
    slot = Slot{};
  }
}

template <std::size_t N>
::LRESULT CALLBACK entry(::HWND window, ::UINT message, ::WPARAM wparam, ::LPARAM lparam) {
  Slot& slot = slots[N];
  if (!slot.method || slot.released) return ::DefWindowProcW(window, message, wparam, lparam);
  TMessage delivered{message, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam), 0};
  ++slot.running;
  try {
    (*slot.method)(delivered);
  } catch (...) {
    if (calls_under_way > 0 && !pending) {
      pending = std::current_exception();
    } else {
      win32::handle_at_boundary(nullptr);
    }
  }
  --slot.running;
  finish(slot);
  return static_cast<::LRESULT>(delivered.Result);
}

template <std::size_t... N>
constexpr std::array<::WNDPROC, sizeof...(N)> make_entries(std::index_sequence<N...>) {
  return {entry<N>...};
}

constexpr std::array<::WNDPROC, slot_count> entries =
    make_entries(std::make_index_sequence<slot_count>());

WNDPROC opaque(::WNDPROC procedure) {
  return reinterpret_cast<WNDPROC>(reinterpret_cast<std::uintptr_t>(procedure));
}

::WNDPROC native(WNDPROC procedure) {
  return reinterpret_cast<::WNDPROC>(reinterpret_cast<std::uintptr_t>(procedure));
}

}  // namespace

LONG_PTR GetWindowLongA(HWND window, int index) {
  return ::GetWindowLongPtrW(win32::native(window), index);
}

LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value) {
  return ::SetWindowLongPtrW(win32::native(window), index, value);
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wparam,
                        LPARAM lparam) {
  return call_system([&] {
    return ::CallWindowProcW(native(procedure), win32::native(window), message, wparam, lparam);
  });
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return call_system(
      [&] { return ::SendMessageW(win32::native(window), message, wparam, lparam); });
}

WNDPROC MakeObjectInstance(TWndMethod method) {
  for (std::size_t i = 0; i < slot_count; ++i) {
    if (!slots[i].method) {
      slots[i].method = new TWndMethod(std::move(method));
      return opaque(entries[i]);
    }
  }
  throw Exception("Too many window procedure instances");
}

void FreeObjectInstance(WNDPROC instance) {
  for (std::size_t i = 0; i < slot_count; ++i) {
    if (opaque(entries[i]) != instance || !slots[i].method) continue;
    slots[i].released = true;
    finish(slots[i]);
    return;
  }
}

}  // namespace platform
