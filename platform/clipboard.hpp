// The clipboard's plain text, 8-bit. Opened only for one read or one write.
// The bytes are the system's plain text: the ANSI code page's CF_TEXT on
// Windows, UTF-8 on Linux, where programs exchange text that way; a text that
// names files goes as the system's Unicode text (SetAsUnicodeText).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// The clipboard's text as fetched, not yet made bytes: fetching is cheap (the
// system's buffer is shared where it allows), and the bytes are made where
// the caller runs `bytes`, any thread, once.
struct TClipboardText {
  // The size offered, before the cut at the first byte 0.
  std::size_t size = 0;
  // The text as AsText() gives it.
  std::function<std::string()> bytes;
};

class TClipboard {
 public:
  // The plain text up to its first byte 0; "" when it holds no text. On
  // Windows a character the code page cannot carry reads as "?". Fails with
  // "Cannot open clipboard" when another program holds it.
  [[nodiscard]] std::string AsText() const;
  // The same, fetched only: nullopt when the clipboard holds no text at all
  // (a picture only, or nothing), which AsText() reads as "".
  [[nodiscard]] std::optional<TClipboardText> Text() const;
  // Replaces the whole contents, also with the empty text. Same failure.
  void SetAsText(const std::string& text);
  // The same for a text that names files, UTF-8: on Windows it is put as the
  // system's Unicode text, so every name survives; elsewhere as SetAsText.
  void SetAsUnicodeText(const std::string& text);
};

TClipboard& Clipboard();

}  // namespace platform
