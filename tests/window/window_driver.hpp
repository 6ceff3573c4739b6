// Test support: the main window driven as its user drives it, once per
// backend. The behaviour suite states what the window does; a driver knows
// how its backend's widgets are reached: the menu by its captions, a drop as
// the system delivers it, the clipboard, a click on a list entry, and what
// the widgets themselves show. Every text is the window's bytes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/form.hpp"

namespace corvalin_test::window {

// Makes Form1, shows it and waits until it is active; close deletes it.
void open();
void close();

// A caption as a user reads it: without the '&' that marks an access key
// (nor the "&&" that shows one '&').
[[nodiscard]] inline std::string without_access_keys(const std::string& caption) {
  std::string text;
  for (const char c : caption) {
    if (c != '&') text += c;
  }
  return text;
}

// The menu item `item` in the drop-down of the bar entry `bar_entry`, found
// by its caption without access keys.
void choose(const std::string& bar_entry, const std::string& item);
[[nodiscard]] bool checked(const std::string& bar_entry, const std::string& item);

// A path as the system writes it, from the build's own form with "/".
[[nodiscard]] std::string system_path(const std::string& path);
// Files dropped on the main window, in this order, as the file manager drops them.
void drop(const std::vector<std::string>& paths);

void set_clipboard(const std::string& text);
[[nodiscard]] std::string clipboard();

void click_entry(int index);
[[nodiscard]] std::vector<std::string> entries();
// The row the list widget shows selected, -1 for none.
[[nodiscard]] int selected_entry();
[[nodiscard]] bool list_focused();
[[nodiscard]] bool pane_focused();

[[nodiscard]] std::string left_pane();
// The left pane widget's selection and caret, as byte offsets.
struct Selection {
  int start;
  int end;
  int caret;
};
[[nodiscard]] Selection pane_selection();

[[nodiscard]] std::string caption();
[[nodiscard]] std::string status();

// Any form: shows it, drops files on it as the file manager does, and tells
// whether the system offers it drops.
void show(platform::TForm& form);
void drop_on(platform::TForm& form, const std::vector<std::string>& paths);
[[nodiscard]] bool accepts_drops(platform::TForm& form);

// Keys pressed one after the other, as the keyboard gives them, to what has
// the keyboard then: an open drop-down or message box, else the focused
// control. Each is a key with its modifiers as the menus write them
// ("Ctrl+Shift+V", "F1", "Alt+F", "Shift+Tab"; also "Tab", "Esc", "Return",
// "Down", "Right"); "Click OK" clicks the open message box's OK button
// instead. Returns where the keyboard is after each: "" in a window, "menu
// File" in the open drop-down of that bar entry, "menu" on the bar with no
// drop-down open, "box" in a message box (last_box() then holds what it
// shows). A drop-down or box still open after the last key is closed with Esc.
std::vector<std::string> press(const std::vector<std::string>& keys);
struct Box {
  std::string title;
  std::string text;
};
// The message box press() saw last; empty before any.
[[nodiscard]] Box last_box();
// What has the keyboard focus: "left pane", "list", "none", or the kind of
// widget ("QFrame", "Static").
[[nodiscard]] std::string focus();
// The captions as the menu widgets hold them, access-key marks included: the
// bar's entries for "", else the items of that bar entry's drop-down.
[[nodiscard]] std::vector<std::string> menu_captions(const std::string& bar_entry);

// Runs the window's messages (work handed back from other threads included)
// until done() holds or ten seconds pass; returns done().
bool run_until(const std::function<bool()>& done);
// Enter pressed in the control, as the keyboard gives it.
void press_enter(platform::TWinControl& control);

}  // namespace corvalin_test::window
