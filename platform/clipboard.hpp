// The clipboard's plain text, 8-bit. Opened only for one read or one write.
// The bytes are the system's plain text: the ANSI code page's CF_TEXT on
// Windows, UTF-8 on Linux, where programs exchange text that way.
#pragma once

#include <string>

namespace platform {

class TClipboard {
 public:
  // The plain text up to its first byte 0; "" when it holds no text. On
  // Windows a character the code page cannot carry reads as "?". Fails with
  // "Cannot open clipboard" when another program holds it.
  [[nodiscard]] std::string AsText() const;
  // Replaces the whole contents, also with the empty text. Same failure.
  void SetAsText(const std::string& text);
};

TClipboard& Clipboard();

}  // namespace platform
