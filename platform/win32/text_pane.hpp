// The left pane's window on Windows: the backend's own edit field, with the
// bytes, the selection, the screen lines and one step of undo.
//
// The pane is the backend's own window rather than the system's EDIT: that
// control lays out one long wrapped line in far worse than linear time (a
// paste of 100,000 parameters did not answer for minutes), and so does the
// rich edit control. This one lays the text out in one pass and paints only
// the lines in view. It answers the edit control's messages that programs
// and tests use on it (WM_GETTEXT, WM_SETTEXT, EM_GETSEL, EM_SETSEL, WM_COPY,
// WM_CUT, WM_PASTE, WM_CLEAR, EM_UNDO), and offers what users expect of an
// edit field: the caret, selection with mouse and keys, typing, the
// clipboard keys, one step of undo and the context menu.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win32/native.hpp"
#include "platform/win32/text_layout.hpp"

namespace platform::win32 {

struct TextPane : TWinControl::Impl {
  bool takes_focus() const override { return true; }
  bool handle(::UINT message, ::WPARAM wparam, ::LPARAM lparam, ::LRESULT& result) override;

  // Creates the window in the parent that attach() gave.
  void create();
  void set_word_wrap(bool on);
  void set_placeholder(std::string_view hint);
  void show_vertical_scroll_bar();

  // The selection as the edit control reports it: lower end first.
  [[nodiscard]] std::size_t sel_start() const { return std::min(anchor, caret); }
  [[nodiscard]] std::size_t sel_end() const { return std::max(anchor, caret); }
  [[nodiscard]] std::string_view selected() const {
    return std::string_view(text).substr(sel_start(), sel_end() - sel_start());
  }

  void set_text(std::string_view bytes);
  void select(std::size_t new_anchor, std::size_t new_caret);
  // Replaces the selection with bytes, the caret behind them; the text as it
  // was becomes the one step of undo.
  void replace_selection(std::string_view bytes);
  void undo();
  void copy() const;
  void cut();
  void paste();

  void set_font(HFONT new_font);
  void layout();
  void update_scroll_bar();
  void scroll_to(long long line);
  void scroll_caret_into_view();
  void place_caret();
  [[nodiscard]] int client_width() const;
  [[nodiscard]] int visible_lines() const;

  // Pixels from the start of a screen line to offset, which lies on it.
  [[nodiscard]] long long x_of(std::size_t line_start, std::size_t offset) const;
  // The offset on a screen line nearest to x pixels from its start.
  [[nodiscard]] std::size_t offset_at_x(std::size_t line, long long x) const;
  [[nodiscard]] std::size_t offset_at_point(int x, int y) const;
  [[nodiscard]] std::size_t line_end(std::size_t line) const;
  [[nodiscard]] int width_of(unsigned char byte) const;

  void paint(HDC dc) const;
  void draw_line(HDC dc, std::size_t line, int y, const RECT& client) const;
  void key_down(::WPARAM key);
  void character(char c);
  void move_caret(std::size_t to, bool extend);
  void context_menu(int x, int y);

  std::string text;
  std::size_t anchor = 0;
  std::size_t caret = 0;
  std::string undo_text;
  std::pair<std::size_t, std::size_t> undo_selection{0, 0};
  bool can_undo = false;

  std::vector<std::size_t> starts{0};  // of the screen lines
  std::size_t top_line = 0;
  long long scroll_x = 0;  // pixels scrolled to the right, without wrapping
  long long goal_x = -1;   // where Up and Down aim, -1 for the caret's own x
  int wheel_rest = 0;
  bool dragging = false;

  HFONT font = nullptr;
  ByteWidths widths{};
  int line_height = 13;
  int laid_out_width = -1;

  bool word_wrap = true;
  bool vertical_scroll_bar = false;
  std::string placeholder;
};

}  // namespace platform::win32
