// A multi-line text pane. Text is 8-bit; offsets count bytes from 0, and line
// breaks are CR LF. What the pane reads back and copies are the bytes it was
// given, with the user's typing in between, whatever the screen made of them.
#pragma once

#include <cstddef>
#include <string>

#include "platform/control.hpp"

namespace platform {

class TMemo : public TWinControl {
 public:
  TMemo(TComponent* owner, TWinControl* parent);

  void Clear();  // the empty text
  // Everything the pane holds, the user's typing included; valid until the
  // pane's text next changes.
  [[nodiscard]] const std::string& Text() const;
  // Replaces everything with text up to its first byte 0; caret at the start.
  // A text moved in is kept without a copy.
  void SetText(std::string text);

  void SelectAll();
  // Puts the selection on the clipboard as plain text; an empty selection
  // copies nothing and leaves the clipboard as it was. Reports no failure.
  void CopyToClipboard();

  [[nodiscard]] int SelStart() const;
  // An empty selection at offset, where the caret then stands; -1 drops the
  // selection and leaves the caret where it stood.
  void SetSelStart(int offset);
  // Selects from the current selection start over count characters (fewer at
  // the end of the text) and scrolls the caret, at its end, into view.
  void SetSelLength(int count);
  [[nodiscard]] int SelLength() const;

  // Redraw suspended while false; true redraws once.
  void SetRedraw(bool on);

  // Settings of the pane; the selection stays visible without the focus.
  void SetWordWrap(bool on);
  // A hint shown greyed while the pane is empty, where the system's control
  // can show one; never part of Text() or a copy. "" removes it.
  void SetPlaceholder(const std::string& text);
  void SetVerticalScrollBarOnly();

  // Called on the room the backend makes for the text it lays out, before
  // the first write into it (the window hands in its memory advice); none
  // until set. The Win32 pane keeps the text as given and makes no such room.
  using TMemoryAdvice = void (*)(void* data, std::size_t bytes) noexcept;
  void SetMemoryAdvice(TMemoryAdvice advice);
};

}  // namespace platform
