#include "platform/clipboard.hpp"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/common/c_string.hpp"
#include "platform/qt/text_mime.hpp"

namespace platform {

// Qt gives no way to tell that another program holds the clipboard, so
// "Cannot open clipboard" never comes from this backend.
std::string TClipboard::AsText() const {
  std::string text =
      qt::text_of(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard)).value_or("");
  text.resize(c_string_part(text).size());
  return text;
}

void TClipboard::SetAsText(const std::string& text) {
  // The 8-bit clipboard text is a C string.
  QGuiApplication::clipboard()->setMimeData(qt::text_mime_data(text.c_str()).release(),
                                            QClipboard::Clipboard);
}

TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}

}  // namespace platform
