#include "platform/clipboard.hpp"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/common/c_string.hpp"
#include "platform/qt/text_mime.hpp"

namespace platform {

// Qt gives no way to tell that another program holds the clipboard, so
// "Cannot open clipboard" never comes from this backend.
std::string TClipboard::AsText() const {
  const std::optional<TClipboardText> text = Text();
  return text ? text->bytes() : std::string();
}

std::optional<TClipboardText> TClipboard::Text() const {
  std::optional<qt::FetchedText> text =
      qt::fetch_text(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
  if (!text) return std::nullopt;
  return TClipboardText{text->size, [bytes = std::move(text->bytes)] {
                          std::string cut = bytes();
                          cut.resize(c_string_part(cut).size());
                          return cut;
                        }};
}

void TClipboard::SetAsText(const std::string& text) {
  // The 8-bit clipboard text is a C string.
  QGuiApplication::clipboard()->setMimeData(qt::text_mime_data(text.c_str()).release(),
                                            QClipboard::Clipboard);
}

void TClipboard::SetAsUnicodeText(const std::string& text) {
  SetAsText(text);
}

TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}

}  // namespace platform
