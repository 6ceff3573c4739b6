// What an edit field holds and how its keys change it, apart from any window:
// the bytes, the caret and the selection's other end, and one step of undo.
// Offsets are bytes; a CR LF pair is one step for the caret and for deleting,
// as in the system's edit control. The clipboard commands take and give text,
// so that the window alone talks to the system's clipboard.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class TextEditModel {
 public:
  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] std::size_t anchor() const { return anchor_; }
  [[nodiscard]] std::size_t caret() const { return caret_; }
  // The selection as the edit control reports it: lower end first.
  [[nodiscard]] std::size_t sel_start() const { return std::min(anchor_, caret_); }
  [[nodiscard]] std::size_t sel_end() const { return std::max(anchor_, caret_); }
  [[nodiscard]] bool has_selection() const { return anchor_ != caret_; }
  [[nodiscard]] std::string_view selected() const {
    return std::string_view(text_).substr(sel_start(), sel_end() - sel_start());
  }
  [[nodiscard]] bool can_undo() const { return can_undo_; }

  // New text, caret at the start, nothing to undo.
  void set_text(std::string bytes);
  // Both ends clamped to the text.
  void select(std::size_t anchor, std::size_t caret);
  void select_all() { select(0, text_.size()); }
  // The caret to `to` (clamped); the selection's other end stays with extend.
  void move_caret(std::size_t to, bool extend);

  // The caret one step (a CR LF is one) or, by_word, one word to the left or
  // right. Without extend, a selection collapses to its near end instead.
  void left(bool extend, bool by_word);
  void right(bool extend, bool by_word);

  // The edits return whether the text changed (or the undo step did).
  // Replaces the selection with bytes up to their first byte 0, the caret
  // behind them; the text as it was becomes the one step of undo.
  bool replace_selection(std::string_view bytes);
  // A typed character: Backspace, Enter (CR LF), or a byte from 0x20 up but
  // DEL; other control characters are ignored.
  bool type(char c);
  // The Delete key: the selection, or the step behind the caret.
  bool delete_forward();
  // Swaps text and selection with the undo step, so a second undo redoes.
  bool undo();

  // The selected bytes; nothing when the selection is empty.
  [[nodiscard]] std::optional<std::string> copy() const;
  // As copy, and the selection goes.
  std::optional<std::string> cut();
  // Clipboard text replaces the selection.
  bool paste(std::string_view clipboard) { return replace_selection(clipboard); }

  // Offsets one caret step before and after `at`.
  [[nodiscard]] std::size_t step_back(std::size_t at) const;
  [[nodiscard]] std::size_t step_forward(std::size_t at) const;
  // Ctrl+Left: back over blanks, then to the start of the word. Ctrl+Right:
  // past the word, then past the blanks behind it.
  [[nodiscard]] std::size_t word_back(std::size_t at) const;
  [[nodiscard]] std::size_t word_forward(std::size_t at) const;
  // The word around `at` (empty between blanks), as a double click selects it.
  [[nodiscard]] std::pair<std::size_t, std::size_t> word_at(std::size_t at) const;

 private:
  std::string text_;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  std::string undo_text_;
  std::pair<std::size_t, std::size_t> undo_selection_{0, 0};
  bool can_undo_ = false;
};

}  // namespace platform
