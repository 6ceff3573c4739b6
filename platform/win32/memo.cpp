/*
 * Passes the memo's calls on to a text pane, which holds the text and the selection. Reading goes
 * straight to the pane's model, while changes of the selection are sent to its window as messages.
 * Offsets and lengths are therefore the model's own, and the selection is set by its start first
 * and its length after.
 */
#include "platform/memo.hpp"
#include "platform/common/c_string.hpp"

#include "platform/win32/text_pane.hpp"

// The memo is the backend's own text pane (text_pane.hpp says why). The
// selection calls go through the edit control's messages, the way a program
// or a test that sends them does.
namespace platform {
namespace {

win32::TextPane& pane_of(const TMemo& memo) {
  return static_cast<win32::TextPane&>(memo.impl());
}

}  // namespace

TMemo::TMemo(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<win32::TextPane>()) {
  impl().attach(this, parent);
  pane_of(*this).create();
}

void TMemo::SetMemoryAdvice(TMemoryAdvice) {}

void TMemo::Clear() {
  SetText("");
}

const std::string& TMemo::Text() const {
  return pane_of(*this).model().text();
}

void TMemo::SetText(std::string text) {
  // Only the length of c_string_part's answer is used: the text is shortened in place and then
  // moved on.
  text.resize(c_string_part(text).size());
  pane_of(*this).set_text(std::move(text));
}

void TMemo::SelectAll() {
  ::SendMessageW(impl().hwnd, EM_SETSEL, 0, -1);
}

void TMemo::CopyToClipboard() {
  ::SendMessageW(impl().hwnd, WM_COPY, 0, 0);
}

int TMemo::SelStart() const {
  return static_cast<int>(pane_of(*this).model().sel_start());
}

// Both ends get the same offset, so a former selection collapses to a caret.
void TMemo::SetSelStart(int offset) {
  ::SendMessageW(impl().hwnd, EM_SETSEL, static_cast<::WPARAM>(offset), offset);
}

void TMemo::SetSelLength(int count) {
  // The message wants both ends, not a length: start 4 and count 3 select from 4 to 7.
  const int start = SelStart();
  ::SendMessageW(impl().hwnd, EM_SETSEL, static_cast<::WPARAM>(start), start + count);
  ::SendMessageW(impl().hwnd, EM_SCROLLCARET, 0, 0);
}

int TMemo::SelLength() const {
  const TextEditModel& memo = pane_of(*this).model();
  return static_cast<int>(memo.sel_end() - memo.sel_start());
}

void TMemo::SetRedraw(bool on) {
  ::SendMessageW(impl().hwnd, WM_SETREDRAW, on, 0);
  if (on) ::RedrawWindow(impl().hwnd, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
}

void TMemo::SetWordWrap(bool on) {
  pane_of(*this).set_word_wrap(on);
}

void TMemo::SetPlaceholder(const std::string& text) {
  pane_of(*this).set_placeholder(text);
}

void TMemo::SetVerticalScrollBarOnly() {
  pane_of(*this).show_vertical_scroll_bar();
}

}  // namespace platform
