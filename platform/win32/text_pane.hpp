// The left pane's window on Windows: the backend's own edit field, a view of
// an editing model (platform/common/text_edit_model.hpp: the bytes, the
// selection and one step of undo) laid out in screen lines (text_layout.hpp).
// text_pane.cpp lays out, scrolls and maps points to offsets,
// text_pane_paint.cpp paints and text_pane_messages.cpp answers the messages.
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

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/text_edit_model.hpp"
#include "platform/win32/native.hpp"
#include "platform/win32/text_layout.hpp"

namespace platform::win32 {

class TextPane : public TWinControl::Impl {
 public:
  bool takes_focus() const override { return true; }
  bool handle(::UINT message, ::WPARAM wparam, ::LPARAM lparam, ::LRESULT& result) override;
  // The clipboard, select-all and undo keys are the pane's, whatever the
  // menus have.
  KeyClaim claim_key(::WPARAM key) override;

  // Creates the window in the parent that attach() gave.
  void create();
  void set_word_wrap(bool on);
  void set_placeholder(std::string_view hint);
  void show_vertical_scroll_bar();

  [[nodiscard]] const TextEditModel& model() const { return model_; }
  void set_text(std::string bytes);

 private:
  // After the model's caret or selection moved: shown, and in view.
  void select(std::size_t anchor, std::size_t caret);
  void move_caret(std::size_t to, bool extend);
  void caret_moved();
  // After the model's text changed (edited true): laid out again, the caret
  // in view.
  void edited(bool changed);
  void copy() const;
  void cut();
  void paste();

  void set_font(HFONT new_font);
  // Lays the text out from the start again: the lines in view at once, the
  // rest a part at a time from the message loop (continue_layout), and
  // whatever a step needs sooner when it asks for it.
  void layout();
  void continue_layout();
  // The lines are known through `offset`, or `count` of them (fewer only at
  // the end of the text).
  void lay_out_through(std::size_t offset) const;
  void lay_out_lines(std::size_t count) const;
  [[nodiscard]] std::size_t line_at(std::size_t offset) const;
  // The number of screen lines: exact once laid out, estimated until then.
  [[nodiscard]] std::size_t line_count() const;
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
  void context_menu(int x, int y);
  void scroll_bar(WORD request);
  void mouse(::UINT message, ::WPARAM wparam, ::LPARAM lparam);

  // The timer that lays out the rest of the text after layout().
  static constexpr UINT_PTR layout_timer = 1;

  TextEditModel model_;

  // The starts of the screen lines laid out so far; complete once laid_out_.
  mutable std::vector<std::size_t> starts_{0};
  mutable bool laid_out_ = true;
  int wrap_ = 0;  // the width the lines are laid out for, 0 without wrapping
  std::size_t top_line_ = 0;
  long long scroll_x_ = 0;  // pixels scrolled to the right, without wrapping
  long long goal_x_ = -1;   // where Up and Down aim, -1 for the caret's own x
  int wheel_rest_ = 0;
  bool dragging_ = false;

  HFONT font_ = nullptr;
  ByteWidths widths_{};
  int line_height_ = 13;
  int laid_out_width_ = -1;

  bool word_wrap_ = true;
  bool vertical_scroll_bar_ = false;
  std::string placeholder_;
};

}  // namespace platform::win32
