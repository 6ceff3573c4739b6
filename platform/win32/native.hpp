// What the Win32 backend's sources share: the system header, the conversions
// between our opaque handle types and the system's, and the internals of the
// platform classes. The platform headers come first on purpose: <windows.h>
// defines TRUE, FALSE and WM_DROPFILES as macros, which would break the
// declarations of the same names in namespace platform.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/application.hpp"
#include "platform/common/docking.hpp"
#include "platform/common/shortcut.hpp"
#include "platform/control.hpp"
#include "platform/form.hpp"
#include "platform/menu.hpp"
#include "platform/win_types.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace platform::win32 {

inline ::HWND native(platform::HWND window) {
  return reinterpret_cast<::HWND>(window);
}
inline platform::HWND opaque(::HWND window) {
  return reinterpret_cast<platform::HWND>(window);
}

// Sizes are designed at 96 dpi; these convert to and from the screen's dpi.
[[nodiscard]] int scale(int pixels96);
[[nodiscard]] int unscale(int pixels);
// Rounded up: the least 96 dpi size that covers the screen pixels.
[[nodiscard]] int unscale_up(int pixels);

// The font of every window: "MS Sans Serif", 8 point.
[[nodiscard]] HFONT ui_font();
// A hidden window of the application's own: the clipboard's owner.
[[nodiscard]] ::HWND utility_window();

// Called inside a catch block at a boundary with the system (a window
// procedure): gives the exception to the application's handler, which shows
// it and lets the message loop go on. Never throws.
void handle_at_boundary(TObject* sender) noexcept;

// The system colour index of a colour role, or -1 for the default.
[[nodiscard]] int system_colour(TColor colour);

// Shows the form for the first time as the program was asked to start (a
// SW_ value), centring it first when it asks for that.
void show_form(TForm& form, int show_command);
// The menu bar of a form: built (again) from the items into the window, and
// the command of a chosen item run; false when no item has the id.
void attach_menu(TMainMenu& menu, TForm& form);
bool run_menu_command(TMainMenu& menu, UINT id);
// The menu is going away: the form forgets it.
void forget_menu(TForm& form, TMainMenu& menu);
// Keys the message loop gives a form before the focused control: Esc closes
// a form that asks for it; unless the focused control claims the key
// (TWinControl::Impl::claim_key), the keys with the present Ctrl, Shift and
// Alt run the menu item that has them as a shortcut. True when the key was
// used.
bool form_key(TForm& form, ::WPARAM key);
// The item whose shortcut or secondary shortcut the keys are, run.
bool run_menu_shortcut(TMainMenu& menu, const TShortCut& pressed);
// What the message loop does with a message before it translates and
// dispatches it: Tab moves the focus, a form takes its keys (form_key). True
// when the message was used and goes no further. Loops of tests call it too.
bool loop_key(const MSG& message);
// A window's text, as UTF-8.
[[nodiscard]] std::string window_text(::HWND window);
// A bold variant of ui_font, for marked list rows.
[[nodiscard]] HFONT ui_bold_font();

}  // namespace platform::win32

namespace platform {

// One native window and its place in the layout. Forms, panels and the memo
// use the backend's own window classes, whose procedure calls handle(); the
// list and the other controls are the system's, whose notifications their
// parent passes to command().
struct TWinControl::Impl {
  virtual ~Impl();

  // Links the object and its parent; the derived constructor then creates the
  // window with create_window().
  void attach(TWinControl* control, TWinControl* parent_control);
  // The window class's name is ASCII; the text UTF-8.
  ::HWND create_window(DWORD ex_style, const char* window_class, DWORD style,
                       std::string_view text = {});
  void destroy_window();

  // A message to a window of the backend's classes: true when it was
  // answered, with result set; false sends it on to DefWindowProcW.
  virtual bool handle(::UINT message, ::WPARAM wparam, ::LPARAM lparam, ::LRESULT& result);
  // A WM_COMMAND notification from this control's window (its parent's
  // procedure hands it here).
  virtual void command(WORD /*code*/) {}
  // A WM_DRAWITEM for this owner-drawn control, handed on the same way; true
  // when it drew the item.
  virtual bool draw_item(const DRAWITEMSTRUCT& /*item*/) { return false; }
  // A WM_NOTIFY from this control's window (lparam its NMHDR): true when
  // answered, with result set.
  virtual bool notify(::LPARAM /*lparam*/, ::LRESULT& /*result*/) { return false; }
  // The part of the client area that aligned children share.
  [[nodiscard]] virtual RECT layout_area() const;
  [[nodiscard]] virtual bool takes_focus() const { return false; }
  // A key (WM_KEYDOWN or WM_SYSKEYDOWN) with the focus in this control,
  // before the form's shortcuts see it: claimed keys go to the control as
  // they came (a text pane's editing keys), used ones the control has
  // handled here and go no further (the list's Ctrl+C).
  enum class KeyClaim { none, claimed, used };
  virtual KeyClaim claim_key(::WPARAM /*key*/) { return KeyClaim::none; }

  // Places the aligned children: alTop from the top edge and alBottom from
  // the bottom edge in order, alRight from the right edge between them, then
  // alClient in what is left (platform/common/docking.hpp).
  void arrange();
  // After a change of this control's size, minimum or alignment: the parent
  // and each container above it arrange their children again.
  void relayout();
  void place(const RECT& area);
  // The children as the docking rule sees them, in screen pixels.
  [[nodiscard]] std::vector<docking::Item> items() const;
  // The least size of this control in its parent: its minimum, or its docked
  // size, and what its own children need inside its frame.
  [[nodiscard]] docking::Size least() const;
  // The widest a right-aligned child could be in this control as it is now.
  [[nodiscard]] int room_for(const Impl* child) const;
  // The right-aligned sibling placed just before this control.
  [[nodiscard]] Impl* docked_before() const;
  [[nodiscard]] Impl* child_with(::HWND window) const;
  // The controls that take the focus, in tab order, depth first.
  void collect_focusable(std::vector<Impl*>& into);

  TWinControl* object = nullptr;
  Impl* parent = nullptr;
  std::vector<Impl*> children;
  ::HWND hwnd = nullptr;
  TAlign align = TAlign::alNone;
  int width = 0;  // at 96 dpi
  int height = 0;
  int min_width = -1;  // at 96 dpi; below 0 unset
  int min_height = -1;
  TColor colour = TColor::clDefault;
  int tab_order = 0;
};

namespace win32 {
// The queue behind PostToMainThread, open while the application object lives,
// on its thread.
void open_main_thread_queue();
void close_main_thread_queue();
}  // namespace win32

struct TApplication::Impl {
  std::vector<TForm*> forms;  // in order of creation; the first is the main form
  // The form that last took the activation from no window or from another of
  // ours; leaving for another program keeps it.
  TForm* active_form = nullptr;
  bool terminated = false;
};

}  // namespace platform
