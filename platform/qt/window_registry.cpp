// The Win32 calls of shell drag-and-drop and window subclassing, stood in for
// on Qt: a registry of windows by handle, drop handles holding byte paths, and
// procedures that are either the default one or a bound method.
#include "platform/qt/window_registry.hpp"

#include <QHash>
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/common/drop_query.hpp"
#include "platform/qt/stand_in.hpp"
#include "platform/shell_drop.hpp"
#include "platform/window_proc.hpp"

namespace platform {

// A WNDPROC is the address of one of these and passes as a number through the window-long calls,
// so the object must outlive each window or chained caller that still holds it.
struct WNDPROC__ {
  TWndMethod method;  // empty: the default procedure
};

struct HDROP__ {
  std::vector<std::string> paths;
};

namespace {

// What every window starts with: handles nothing and returns 0, but releases a
// drop handle it is given, since nobody else will.
WNDPROC__ default_procedure;

struct Window {
  QWidget* widget;
  WNDPROC procedure = &default_procedure;
  bool accepts_drops = false;
};

// windows and handles are inverse maps, so register_window and unregister_window change both
// together. drops holds the handles made and not yet finished. Nothing here takes a lock.
struct Registry {
  std::uintptr_t next_handle = 1;
  std::unordered_map<std::uintptr_t, Window> windows;
  QHash<const QWidget*, std::uintptr_t> handles;
  std::unordered_set<HDROP> drops;
  std::vector<qt::DropQuery>* query_log = nullptr;
  int accept_calls = 0;
};

// Kept alive to the very end: forms destroyed at program exit still unhook.
Registry& registry() {
  static Registry* const instance = new Registry;
  return *instance;
}

// The pointer leads into the map, whose elements stay put while others are added; it holds until
// that window is unregistered.
Window* find(HWND window) {
  auto& windows = registry().windows;
  const auto it = windows.find(reinterpret_cast<std::uintptr_t>(window));
  return it == windows.end() ? nullptr : &it->second;
}

// Compares the address with the set before anyone reads through it, so a finished or null handle
// is turned away unread.
bool is_live(HDROP drop) {
  return drop && registry().drops.count(drop) != 0;
}

}  // namespace

namespace qt {

// Handles count up from 1, so a null HWND finds nothing. Register a widget once: a second call
// would leave two windows, with handles naming only the newer.
HWND register_window(QWidget* widget) {
  Registry& r = registry();
  const std::uintptr_t handle = r.next_handle++;
  r.windows.emplace(handle, Window{widget});
  r.handles.insert(widget, handle);
  // Captures the number, not the Window: if the window was unregistered earlier, the signal finds
  // nothing to do.
  QObject::connect(widget, &QObject::destroyed,
                   [handle] { unregister_window(reinterpret_cast<HWND>(handle)); });
  return reinterpret_cast<HWND>(handle);
}

void unregister_window(HWND window) {
  Registry& r = registry();
  const auto it = r.windows.find(reinterpret_cast<std::uintptr_t>(window));
  if (it == r.windows.end()) return;
  // The reverse entry goes first, because erasing the window invalidates the iterator that names
  // the widget.
  r.handles.remove(it->second.widget);
  r.windows.erase(it);
}

QWidget* widget_of(HWND window) {
  const Window* found = find(window);
  return found ? found->widget : nullptr;
}

// A registered window that refuses drops is passed over like an unregistered widget: from a label
// in a refusing panel in an accepting form, the answer is the form.
HWND drop_window_for(QWidget* widget) {
  const Registry& r = registry();
  for (; widget; widget = widget->parentWidget()) {
    const auto it = r.handles.constFind(widget);
    if (it == r.handles.cend()) continue;
    const auto window = r.windows.find(*it);
    if (window != r.windows.end() && window->second.accepts_drops) {
      return reinterpret_cast<HWND>(*it);
    }
  }
  return nullptr;
}

HDROP make_drop(std::vector<std::string> paths) {
  auto drop = std::make_unique<HDROP__>(HDROP__{std::move(paths)});
  // The set only records the handle; ownership goes to the caller and ends in DragFinish.
  // Releasing after the insertion frees the drop if inserting throws.
  registry().drops.insert(drop.get());
  return drop.release();
}

std::size_t live_drops() {
  return registry().drops.size();
}

void set_drop_query_log(std::vector<DropQuery>* log) {
  registry().query_log = log;
}

int drag_accept_calls() {
  return registry().accept_calls;
}

bool accepts_drops(HWND window) {
  const Window* found = find(window);
  return found && found->accepts_drops;
}

}  // namespace qt

void DragAcceptFiles(HWND window, BOOL accept) {
  ++registry().accept_calls;
  Window* found = find(window);
  if (!found) return;
  found->accepts_drops = accept != FALSE;
  found->widget->setAcceptDrops(found->accepts_drops);
  qt::install_drop_target();
}

UINT DragQueryFileA(HDROP drop, UINT index, char* buffer, UINT size) {
  // Logged before the checks, so queries on dead handles are recorded too.
  if (auto* log = registry().query_log) log->push_back({index, buffer != nullptr, size});
  if (!is_live(drop)) return 0;
  const auto& paths = drop->paths;
  // Must precede the range check, which would take 0xFFFFFFFF for an index past the end and answer
  // 0.
  if (index == drop_query_count) return static_cast<UINT>(paths.size());
  if (index >= paths.size()) return 0;
  return answer_drop_query(paths[index], buffer, size);
}

void DragFinish(HDROP drop) {
  // Erasing tells whether the handle was live, so a second call or a null handle does nothing.
  if (registry().drops.erase(drop) != 0) delete drop;
}

LONG_PTR GetWindowLongA(HWND window, int index) {
  const Window* found = find(window);
  if (!found || index != window_proc_index) return 0;
  return reinterpret_cast<LONG_PTR>(found->procedure);
}

// Hands back the former procedure unfreed, so that a new one can pass messages on to it through
// CallWindowProcA and restore it later.
LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value) {
  Window* found = find(window);
  if (!found || index != window_proc_index) return 0;
  const WNDPROC former = found->procedure;
  found->procedure = reinterpret_cast<WNDPROC>(value);
  return reinterpret_cast<LONG_PTR>(former);
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!procedure) return 0;
  if (!procedure->method) {
    // A bound method that takes WM_DROPFILES must finish the handle itself or pass the message on
    // to here.
    if (message == WM_DROPFILES) DragFinish(reinterpret_cast<HDROP>(wparam));
    return 0;
  }
  TMessage m{message, wparam, lparam, 0};
  procedure->method(m);
  return m.Result;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const Window* found = find(window);
  if (!found) return 0;
  return CallWindowProcA(found->procedure, window, message, wparam, lparam);
}

// The caller owns the result and gives it to FreeObjectInstance once no window uses it.
WNDPROC MakeObjectInstance(TWndMethod method) {
  // An empty method would read as the default procedure.
  if (!method) method = [](TMessage&) {};
  return new WNDPROC__{std::move(method)};
}

void FreeObjectInstance(WNDPROC instance) {
  // The default procedure is a static object, not one from new.
  if (instance != &default_procedure) delete instance;
}

}  // namespace platform
