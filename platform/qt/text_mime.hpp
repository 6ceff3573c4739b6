// Plain text on Qt's clipboard and in its drags, as bytes: what Linux programs
// put there and read from there is UTF-8, and corvalin-cli reads the same
// bytes from a pipe.
#pragma once

#include <QMimeData>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::qt {

// The bytes as they stand under both plain-text formats, so that a program
// asking for UTF-8 text and one asking for plain text get exactly them.
[[nodiscard]] std::unique_ptr<QMimeData> text_mime_data(std::string_view bytes);

// The bytes of the plain text, as offered; a text offered only as characters
// is read as UTF-8. nullopt when there is no text.
[[nodiscard]] std::optional<std::string> text_of(const QMimeData* mime);

// The same text, its buffer shared and not yet made bytes: the size offered
// and the work that makes the bytes, which may run on any thread.
struct FetchedText {
  std::size_t size;
  std::function<std::string()> bytes;
};
[[nodiscard]] std::optional<FetchedText> fetch_text(const QMimeData* mime);

}  // namespace platform::qt
