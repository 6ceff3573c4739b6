/*
 * Edits a byte string through two offsets, anchor and caret, whose span is the selection; equal
 * offsets mean there is none. Typing, deleting, cutting and pasting all end in replace_selection,
 * which saves the text and both offsets before it changes them, so one undo step covers the last
 * change. Offsets passed to select and move_caret are clamped, which keeps the later substring and
 * replace calls in range.
 */
#include "platform/common/text_edit_model.hpp"

#include <tuple>
#include <utility>

#include "platform/common/c_string.hpp"

namespace platform {
namespace {

// Words are runs of anything but spaces, tabs and line breaks: a parameter
// such as "ref=3" is one word.
bool is_word_byte(char c) {
  return c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

}  // namespace

void TextEditModel::set_text(std::string bytes) {
  text_ = std::move(bytes);
  anchor_ = caret_ = 0;
  can_undo_ = false;
  undo_text_.clear();
  // Clearing alone may keep the buffer; this asks for the memory of a large old text back.
  undo_text_.shrink_to_fit();
}

void TextEditModel::select(std::size_t anchor, std::size_t caret) {
  anchor_ = std::min(anchor, text_.size());
  caret_ = std::min(caret, text_.size());
}

void TextEditModel::move_caret(std::size_t to, bool extend) {
  caret_ = std::min(to, text_.size());
  if (!extend) anchor_ = caret_;
}

std::size_t TextEditModel::step_back(std::size_t at) const {
  if (at == 0) return 0;
  // In "a\r\nb", offset 3 steps back over the pair to 1; offset 2, inside the pair, moves one byte
  // to 1 as well.
  return at >= 2 && text_.compare(at - 2, 2, "\r\n") == 0 ? at - 2 : at - 1;
}

std::size_t TextEditModel::step_forward(std::size_t at) const {
  if (at >= text_.size()) return text_.size();
  // The comparison stops at the end of the text, so a lone CR in last place does not match and
  // counts as one byte.
  return text_.compare(at, 2, "\r\n") == 0 ? at + 2 : at + 1;
}

std::size_t TextEditModel::word_back(std::size_t at) const {
  // Clamped first, because the loops read the byte in front of the offset.
  at = std::min(at, text_.size());
  while (at > 0 && !is_word_byte(text_[at - 1])) --at;
  while (at > 0 && is_word_byte(text_[at - 1])) --at;
  return at;
}

std::size_t TextEditModel::word_forward(std::size_t at) const {
  while (at < text_.size() && is_word_byte(text_[at])) ++at;
  while (at < text_.size() && !is_word_byte(text_[at])) ++at;
  return std::min(at, text_.size());
}

std::pair<std::size_t, std::size_t> TextEditModel::word_at(std::size_t at) const {
  std::size_t from = std::min(at, text_.size());
  std::size_t to = from;
  while (from > 0 && is_word_byte(text_[from - 1])) --from;
  while (to < text_.size() && is_word_byte(text_[to])) ++to;
  return {from, to};
}

void TextEditModel::left(bool extend, bool by_word) {
  if (!extend && has_selection()) return move_caret(sel_start(), false);
  move_caret(by_word ? word_back(caret_) : step_back(caret_), extend);
}

void TextEditModel::right(bool extend, bool by_word) {
  if (!extend && has_selection()) return move_caret(sel_end(), false);
  move_caret(by_word ? word_forward(caret_) : step_forward(caret_), extend);
}

bool TextEditModel::replace_selection(std::string_view bytes) {
  // Cut before the test for empty, so bytes that begin with a 0 change nothing without a selection
  // and delete an existing one.
  bytes = c_string_part(bytes);
  if (bytes.empty() && !has_selection()) return false;
  undo_text_ = text_;
  undo_selection_ = {anchor_, caret_};
  can_undo_ = true;
  const std::size_t start = sel_start();
  text_.replace(start, sel_end() - start, bytes);
  anchor_ = caret_ = start + bytes.size();
  return true;
}

bool TextEditModel::type(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte == '\b') {
    // The step in front of the caret joins the selection, and the undo step
    // gives it back selected.
    if (!has_selection()) {
      if (caret_ == 0) return false;
      anchor_ = step_back(caret_);
    }
    return replace_selection({});
  }
  if (byte == '\r') return replace_selection("\r\n");
  // Other control characters come from Ctrl and a letter, handled as keys.
  if (byte < 0x20 || byte == 0x7f) return false;
  return replace_selection(std::string_view(&c, 1));
}

bool TextEditModel::delete_forward() {
  if (!has_selection()) {
    if (caret_ >= text_.size()) return false;
    // The caret moves and the anchor stays, so undo brings the step back selected with the caret
    // behind it.
    caret_ = step_forward(caret_);
  }
  return replace_selection({});
}

bool TextEditModel::undo() {
  if (!can_undo_) return false;
  // Held aside because the saved offsets overwrite both before the undo step takes the present
  // ones.
  const std::pair<std::size_t, std::size_t> was{anchor_, caret_};
  std::swap(text_, undo_text_);
  std::tie(anchor_, caret_) = undo_selection_;
  undo_selection_ = was;
  return true;
}

std::optional<std::string> TextEditModel::copy() const {
  if (!has_selection()) return std::nullopt;
  return std::string(selected());
}

std::optional<std::string> TextEditModel::cut() {
  // Copied into its own string before the replacement removes the bytes.
  std::optional<std::string> taken = copy();
  if (taken) replace_selection({});
  return taken;
}

}  // namespace platform
