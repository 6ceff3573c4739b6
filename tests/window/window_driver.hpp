// Test support: the main window driven as its user drives it, once per
// backend. The behaviour suite states what the window does; a driver knows
// how its backend's widgets are reached: the menu by its captions, a drop as
// the system delivers it, the clipboard, a click on a list entry, and what
// the widgets themselves show. Every text is the window's bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/form.hpp"
#include "platform/list_view.hpp"
#include "ui/Unit1.hpp"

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

// A link dragged from a web browser onto the main window, where the backend
// receives such drops (a text/uri-list drop on Qt); false where it does not
// (Windows gives WM_DROPFILES for files only).
[[nodiscard]] bool drop_link(const std::string& url);

void set_clipboard(const std::string& text);
// A small picture, and no text in any format, as an image viewer copies one.
void set_clipboard_picture();
[[nodiscard]] std::string clipboard();
// The clipboard as a program that reads Unicode text gets it, as UTF-8: where
// names in any script survive (CF_UNICODETEXT on Windows).
[[nodiscard]] std::string unicode_clipboard();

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

// Whether the left pane, or the list, shows a hint of its own while it holds
// no text: read from its pixels on screen (hint_in_pixels).
[[nodiscard]] bool pane_shows_hint();
[[nodiscard]] bool list_shows_hint();

// Pixels of a widget's client area, row after row, and the height of one
// list row there. A hint shows when more pixels differ from the most common
// colour (the background) than a caret or a focus mark round one row can
// make; the hints this window shows run over two lines or more.
[[nodiscard]] inline bool hint_in_pixels(const std::vector<std::uint32_t>& pixels, int width,
                                         int row_height) {
  std::map<std::uint32_t, std::size_t> counts;
  for (const std::uint32_t pixel : pixels) ++counts[pixel];
  std::size_t background = 0;
  for (const auto& [colour, count] : counts) background = std::max(background, count);
  const std::size_t ink = pixels.size() - background;
  return ink > 2 * static_cast<std::size_t>(width + 2 * row_height);
}

// Whether the form is the program's active window.
[[nodiscard]] bool active(platform::TForm& form);
// Closes the form as its close box does; the system then gives the focus
// back to the main window, as a window manager does.
void close_form(platform::TForm& form);

// Any form: shows it, drops files on it as the file manager does, and tells
// whether the system offers it drops.
void show(platform::TForm& form);
void drop_on(platform::TForm& form, const std::vector<std::string>& paths);
[[nodiscard]] bool accepts_drops(platform::TForm& form);

// Geometry as the user sees it, in screen pixels: rectangles in the client
// area of the control's form (below the menu bar), sizes of the whole window.
struct Rect {
  int left;
  int top;
  int right;
  int bottom;
  [[nodiscard]] int width() const { return right - left; }
  [[nodiscard]] int height() const { return bottom - top; }
};
struct Size {
  int width;
  int height;
  friend bool operator==(const Size&, const Size&) = default;
};
[[nodiscard]] Rect client_area(platform::TForm& form);
[[nodiscard]] Rect rect_of(platform::TWinControl& control);
[[nodiscard]] Size size_of(platform::TForm& form);
// As dragging the window's frame resizes it: the window keeps its minimum.
void resize(platform::TForm& form, Size size);
// Every entry of the form's menu bar shown, all on one line.
[[nodiscard]] bool menu_on_one_line(platform::TForm& form);
// A check box's or button's caption shown whole.
[[nodiscard]] bool caption_whole(platform::TWinControl& control);

// The main window's splitter, dragged with the left button by dx pixels (to
// the left when negative), and double-clicked.
void drag_splitter(int dx);
void double_click_splitter();
// How many of the main window's list entries are shown cut at its right edge.
[[nodiscard]] int cut_entries();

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
// Runs the window's messages until the load under way, if any, is done
// (a large paste loads off the window's thread); returns whether it is.
inline bool wait_for_load() {
  return run_until([] { return !Form1->Loading(); });
}
// Enter pressed in the control, as the keyboard gives it.
void press_enter(platform::TWinControl& control);
// Text typed into the control one character after the other, as a keyboard
// of any script gives it (an emoji as one character of two UTF-16 units).
void type_text(platform::TWinControl& control, const std::string& text);
// The text a control shows: an edit box's, a status line's, a form's caption.
[[nodiscard]] std::string shown_text(platform::TWinControl& control);

// A list view's cell as the control is given it to draw, cut to its column
// where the list cuts it (on Qt as UTF-8).
[[nodiscard]] std::string shown_cell(platform::TListView& list, int row, int column);
// The tip the list shows over a row's first cell, "" for none.
[[nodiscard]] std::string cell_tip(platform::TListView& list, int row);
// A list view's column headings as the control shows them.
[[nodiscard]] std::vector<std::string> headings(platform::TListView& list);
// The heading the control marks as sorted, -1 for none, and which way.
struct SortMark {
  int column;
  bool ascending;
};
[[nodiscard]] SortMark sort_mark(platform::TListView& list);
// The work area (the screen less its task bars) of the screen the form is on,
// and the whole window's place, in screen pixels.
[[nodiscard]] Rect work_area(platform::TForm& form);
[[nodiscard]] Rect frame_of(platform::TForm& form);

}  // namespace corvalin_test::window
