// Test support: the compare window and the main window's frame as their user
// sees them, once per backend (compare_driver_qt.cpp,
// compare_driver_win32.cpp). The window is opened through the main window's
// own commands; what it shows is read from the backend's widgets, never from
// the window's members, so the suite states behaviour only.
#pragma once

#include <string>
#include <vector>

#include "platform/form.hpp"

namespace corvalin_test::compare {

// Form1 made but not yet shown, and shown later (then active).
void create_main();
void show_main();

// The compare window Form1 opened; fails the test when there is none.
[[nodiscard]] platform::TForm& form();
[[nodiscard]] bool visible(platform::TForm& form);

[[nodiscard]] std::string caption();
// The list's column headings, and its rows as "cell|cell|cell|cell".
[[nodiscard]] std::vector<std::string> headings();
[[nodiscard]] std::vector<std::string> rows();
// Which rows stand out (bold, in the marking colour).
[[nodiscard]] std::vector<bool> marked();
// The line along the window's bottom.
[[nodiscard]] std::string status();
// The tip the line shows, its lines joined by LF; "" for none.
[[nodiscard]] std::string status_tip();
// "Only differences": its mark, and a click as the user makes it.
[[nodiscard]] bool only_differences();
void click_only_differences();
// "Copy", clicked as the user clicks it.
void click_copy();

// The kinds of control ("check box", "button", "list") that Tab visits from
// the check box on, until it comes back to it.
[[nodiscard]] std::vector<std::string> tab_order();
// Esc with the form active.
void press_escape(platform::TForm& form);

// The main window's menu bar: its entries, an entry's items (both as the user
// reads them, without access-key marks), an item's shortcut ("" for none),
// and whether an entry has a drop-down.
[[nodiscard]] std::vector<std::string> menu_bar();
[[nodiscard]] std::vector<std::string> menu_items(const std::string& bar_entry);
[[nodiscard]] std::string shortcut(const std::string& bar_entry, const std::string& item);
[[nodiscard]] bool has_drop_down(const std::string& bar_entry);

}  // namespace corvalin_test::compare
