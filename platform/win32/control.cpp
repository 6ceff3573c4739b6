/*
 * Gives each control its window, routes messages and docks children. Messages to the backend's own
 * windows pass through control_proc to handle, which forwards what system controls report to the
 * child concerned. A changed size or alignment climbs through relayout, each container above
 * placing its children anew; an own window resized that way gets WM_SIZE and arranges its own
 * children in turn. Sizes are stored for 96 dpi and scaled where they meet the system or the
 * docking code. A control with a parent must be attached before its window is created.
 */
#include <algorithm>

#include "core/utf16.hpp"

#include "platform/win32/native.hpp"
#include "platform/win32/resource_ids.hpp"

namespace platform {
namespace {

using win32::scale;
using win32::unscale;

// The one procedure of the backend's own window classes (forms, panels, the
// text pane). It
// is a boundary with the system: nothing may leave it as an exception.
::LRESULT CALLBACK control_proc(::HWND window, ::UINT message, ::WPARAM wparam, ::LPARAM lparam) {
  // The creation parameter is the Impl that create_window passed. hwnd is set already here because
  // further messages, WM_SIZE among them, arrive before CreateWindowExW returns. Anything that
  // comes before this message finds no Impl and gets the default handling.
  if (message == WM_NCCREATE) {
    auto* impl = static_cast<TWinControl::Impl*>(
        reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
    impl->hwnd = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl));
  }
  auto* impl = reinterpret_cast<TWinControl::Impl*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (impl) {
    try {
      ::LRESULT result = 0;
      if (impl->handle(message, wparam, lparam, result)) return result;
    } catch (...) {
      // The failed message counts as answered with 0 and does not go on to DefWindowProcW.
      win32::handle_at_boundary(impl->object);
      return 0;
    }
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

// The program file's own icon for the title bar and the taskbar; the
// system's for a program built without one.
::HICON program_icon() {
  const ::HICON own = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(CORVALIN_ICON));
  return own ? own : ::LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
}

void register_own_classes() {
  // The static's initialiser runs once, at the first own window; later calls only pass by.
  static const bool registered = [] {
    const ::HICON icon = program_icon();
    for (const wchar_t* name :
         {L"CorvalinForm", L"CorvalinPanel", L"CorvalinPane", L"CorvalinSplitter"}) {
      WNDCLASSEXW window_class{};
      window_class.cbSize = sizeof window_class;
      window_class.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
      window_class.lpfnWndProc = control_proc;
      window_class.hInstance = ::GetModuleHandleW(nullptr);
      window_class.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
      window_class.hIcon = icon;
      window_class.lpszClassName = name;
      ::RegisterClassExW(&window_class);
    }
    return true;
  }();
  (void)registered;
}

bool is_own_class(const char* window_class) {
  // The prefix decides how create_window links window and Impl, so the name of a further class
  // served by control_proc must start with it too.
  return std::string_view(window_class).starts_with("Corvalin");
}

}  // namespace

// Leaves the parent's list so that no later layout reaches this object. Children that outlive it
// lose their parent pointer, and their own destructors then skip this step.
TWinControl::Impl::~Impl() {
  destroy_window();
  if (parent) std::erase(parent->children, this);
  for (Impl* child : children) child->parent = nullptr;
}

// Children stand in the order they are attached. Docking receives them in that order,
// docked_before searches by it, and it settles equal tab orders.
void TWinControl::Impl::attach(TWinControl* control, TWinControl* parent_control) {
  object = control;
  if (parent_control) {
    parent = &parent_control->impl();
    parent->children.push_back(this);
  }
}

::HWND TWinControl::Impl::create_window(DWORD ex_style, const char* window_class, DWORD style,
                                        std::string_view text) {
  const bool own = is_own_class(window_class);
  if (own) register_own_classes();
  const ::HWND parent_window = parent ? parent->hwnd : nullptr;
  if (parent_window) style |= WS_CHILD;
  // A child starts at 0, 0 and is moved by the relayout below; for a top-level window the system
  // picks the position.
  const int x = parent_window ? 0 : CW_USEDEFAULT;
  // Every window is a Unicode one, so that names in any script reach it whole
  // (the system's controls keep their text in the form they were made in).
  ::HWND window =
      ::CreateWindowExW(ex_style, corvalin::to_wide(window_class).c_str(),
                        corvalin::to_wide(text).c_str(), style, x, x, scale(width), scale(height),
                        parent_window, nullptr, ::GetModuleHandleW(nullptr), own ? this : nullptr);
  if (!window) throw Exception("Error creating window");
  hwnd = window;
  // An own window got its pointer during WM_NCCREATE. A system control runs the system's
  // procedure, so its pointer is stored here, along with the font it draws in.
  if (!own) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SendMessageW(window, WM_SETFONT, reinterpret_cast<::WPARAM>(win32::ui_font()), FALSE);
  }
  // Needs hwnd set, since place passes over a control without a window.
  relayout();
  return window;
}

std::string win32::window_text(::HWND window) {
  // One more than the length, for the terminating 0: "abc" needs 4. The length may be an
  // overestimate, so the text is cut to what was really copied.
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  const int copied = ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(copied < 0 ? 0 : copied));
  return corvalin::from_wide(text);
}

// Destroying a window takes its child windows along, so a child's Impl may come here after its
// window has gone; hence the IsWindow test.
void TWinControl::Impl::destroy_window() {
  if (!hwnd) return;
  // The procedure must not reach this object while the window goes away.
  if (::IsWindow(hwnd)) {
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    ::DestroyWindow(hwnd);
  }
  hwnd = nullptr;
}

// True means the message is answered with result, which control_proc starts at 0; false sends it
// on to DefWindowProcW.
bool TWinControl::Impl::handle(::UINT message, ::WPARAM wparam, ::LPARAM lparam,
                               ::LRESULT& result) {
  switch (message) {
    case WM_SIZE:
      // A minimised window has no client area to share out; arranging then would squeeze the
      // children to nothing.
      if (wparam != SIZE_MINIMIZED) arrange();
      return true;
    case WM_ERASEBKGND: {
      RECT area;
      ::GetClientRect(hwnd, &area);
      // A negative index means no system colour; the button face is painted instead.
      const int index = win32::system_colour(colour);
      ::FillRect(reinterpret_cast<HDC>(wparam), &area,
                 ::GetSysColorBrush(index < 0 ? COLOR_BTNFACE : index));
      result = 1;
      return true;
    }
    case WM_COMMAND:
      // lparam is the sending control's window. It is 0 for menus and accelerators, which match no
      // child and go to the default handling.
      if (Impl* child = child_with(reinterpret_cast<::HWND>(lparam))) {
        child->command(HIWORD(wparam));
        return true;
      }
      return false;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      Impl* child = child_with(item.hwndItem);
      if (!child || !child->draw_item(item)) return false;
      result = TRUE;
      return true;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (Impl* child = child_with(header->hwndFrom)) return child->notify(lparam, result);
      return false;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
      if (Impl* child = child_with(reinterpret_cast<::HWND>(lparam))) {
        const int index = win32::system_colour(child->colour);
        if (index < 0) return false;
        ::SetBkColor(reinterpret_cast<HDC>(wparam), ::GetSysColor(index));
        // A system control asks its parent for its background. The brush belongs to the system, so
        // nobody deletes it.
        result = reinterpret_cast<::LRESULT>(::GetSysColorBrush(index));
        return true;
      }
      return false;
    default:
      return false;
  }
}

RECT TWinControl::Impl::layout_area() const {
  RECT area{};
  if (hwnd) ::GetClientRect(hwnd, &area);
  return area;
}

// placed.rects runs parallel to children, because items lists them in the same order and leaves
// none out.
void TWinControl::Impl::arrange() {
  if (!hwnd) return;
  const RECT area = layout_area();
  const docking::Placement placed = docking::place(
      items(), {area.left, area.top, area.right - area.left, area.bottom - area.top});
  for (std::size_t i = 0; i < children.size(); ++i) {
    const docking::Rect& rect = placed.rects[i];
    children[i]->place({rect.left, rect.top, rect.left + rect.width, rect.top + rect.height});
  }
}

// A control's least size counts in every container above it, up to the form's minimum.
void TWinControl::Impl::relayout() {
  for (Impl* above = parent; above; above = above->parent) above->arrange();
}

// Calls least on each child, which calls items on its own children, so one call walks the whole
// tree below. The sizes handed over are already scaled.
std::vector<docking::Item> TWinControl::Impl::items() const {
  std::vector<docking::Item> docked;
  docked.reserve(children.size());
  for (const Impl* child : children) {
    docked.push_back({child->align, {scale(child->width), scale(child->height)}, child->least()});
  }
  return docked;
}

docking::Size TWinControl::Impl::least() const {
  // A negative minimum means none is set and stays -1 whatever the scale.
  const auto side = [](int pixels96) { return pixels96 < 0 ? -1 : scale(pixels96); };
  docking::Size inner;
  if (!children.empty()) {
    inner = docking::least_area(items());
    // The frame around the children: a panel's bevel, a border.
    RECT outer{};
    if (hwnd && ::GetWindowRect(hwnd, &outer)) {
      const RECT area = layout_area();
      // With a window 200 pixels wide and a layout area of 196, the children's least width grows
      // by the 4 pixels of frame.
      inner.width += (outer.right - outer.left) - (area.right - area.left);
      inner.height += (outer.bottom - outer.top) - (area.bottom - area.top);
    }
  }
  return docking::least_of(align, {scale(width), scale(height)},
                           {side(min_width), side(min_height)}, inner);
}

// Works out the same placement as arrange without moving anything, and reads the child's room from
// it; 0 for a control that is not a child here.
int TWinControl::Impl::room_for(const Impl* child) const {
  const RECT area = layout_area();
  const docking::Placement placed = docking::place(
      items(), {area.left, area.top, area.right - area.left, area.bottom - area.top});
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i] == child) return placed.room[i];
  }
  return 0;
}

// The nearest right-aligned sibling attached before this one: after a client memo and a
// right-aligned list, a splitter gets the list. nullptr when there is none.
TWinControl::Impl* TWinControl::Impl::docked_before() const {
  if (!parent) return nullptr;
  Impl* before = nullptr;
  for (Impl* sibling : parent->children) {
    if (sibling == this) return before;
    if (sibling->align == TAlign::alRight) before = sibling;
  }
  return nullptr;
}

void TWinControl::Impl::place(const RECT& area) {
  if (hwnd) {
    ::MoveWindow(hwnd, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
  }
}

TWinControl::Impl* TWinControl::Impl::child_with(::HWND window) const {
  // A child whose window is not made yet has a null hwnd too and would match.
  if (!window) return nullptr;
  const auto found =
      std::find_if(children.begin(), children.end(), [&](Impl* c) { return c->hwnd == window; });
  return found == children.end() ? nullptr : *found;
}

// Depth first: a control comes before those inside it. The sort is stable, so tab orders 1, 0, 1
// give the second child, then the first, then the third.
void TWinControl::Impl::collect_focusable(std::vector<Impl*>& into) {
  std::vector<Impl*> ordered = children;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](Impl* a, Impl* b) { return a->tab_order < b->tab_order; });
  for (Impl* child : ordered) {
    if (child->takes_focus() && child->hwnd && ::IsWindowVisible(child->hwnd) &&
        ::IsWindowEnabled(child->hwnd)) {
      into.push_back(child);
    }
    child->collect_focusable(into);
  }
}

TWinControl::TWinControl(TComponent* owner, std::unique_ptr<Impl> impl)
    : TComponent(owner), impl_(std::move(impl)) {}

// impl_ is released after this body, and the window goes with it.
TWinControl::~TWinControl() {
  // The components (a drop receiver that subclassed this window, the child
  // controls) go while the window still exists.
  DestroyComponents();
}

HWND TWinControl::Handle() {
  return win32::opaque(impl_->hwnd);
}

void TWinControl::SetAlign(TAlign align) {
  impl_->align = align;
  impl_->relayout();
}

// Under a parent the width is a request that docking weighs with the siblings; a top-level window
// is resized at once, keeping its height and position.
void TWinControl::SetWidth(int width) {
  impl_->width = width;
  if (impl_->parent) {
    impl_->relayout();
  } else if (impl_->hwnd) {
    RECT outer;
    ::GetWindowRect(impl_->hwnd, &outer);
    ::SetWindowPos(impl_->hwnd, nullptr, 0, 0, scale(width), outer.bottom - outer.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TWinControl::SetHeight(int height) {
  impl_->height = height;
  if (impl_->parent) {
    impl_->relayout();
  } else if (impl_->hwnd) {
    RECT outer;
    ::GetWindowRect(impl_->hwnd, &outer);
    ::SetWindowPos(impl_->hwnd, nullptr, 0, 0, outer.right - outer.left, scale(height),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Any negative value becomes -1, no minimum on that side, so (80, -1) limits the width alone.
void TWinControl::SetMinSize(int width, int height) {
  impl_->min_width = width < 0 ? -1 : width;
  impl_->min_height = height < 0 ? -1 : height;
  impl_->relayout();
}

// Reports the window as it stands, which docking may have made wider or narrower than SetWidth
// asked; the stored width answers while there is no window.
int TWinControl::Width() const {
  RECT outer{};
  if (!impl_->hwnd || !::GetWindowRect(impl_->hwnd, &outer)) return impl_->width;
  return unscale(outer.right - outer.left);
}

int TWinControl::Height() const {
  RECT outer{};
  if (!impl_->hwnd || !::GetWindowRect(impl_->hwnd, &outer)) return impl_->height;
  return unscale(outer.bottom - outer.top);
}

void TWinControl::SetColor(TColor color) {
  impl_->colour = color;
  // Erasing brings WM_ERASEBKGND to an own window, where handle paints the new colour.
  if (impl_->hwnd) ::InvalidateRect(impl_->hwnd, nullptr, TRUE);
}

// Needs no relayout: collect_focusable reads the order afresh at each call.
void TWinControl::SetTabOrder(int order) {
  impl_->tab_order = order;
}

void TWinControl::SetFocus() {
  if (impl_->hwnd) ::SetFocus(impl_->hwnd);
}

bool TWinControl::Focused() const {
  return impl_->hwnd && ::GetFocus() == impl_->hwnd;
}

void TWinControl::SetEnabled(bool on) {
  if (impl_->hwnd) ::EnableWindow(impl_->hwnd, on ? TRUE : FALSE);
}

// A control without a window counts as enabled.
bool TWinControl::Enabled() const {
  return !impl_->hwnd || ::IsWindowEnabled(impl_->hwnd) != FALSE;
}

}  // namespace platform
