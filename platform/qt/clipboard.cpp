#include "platform/clipboard.hpp"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/qt/latin1.hpp"

namespace platform {

// Qt gives no way to tell that another program holds the clipboard, so
// "Cannot open clipboard" never comes from this backend.
std::string TClipboard::AsText() const {
  std::string text = qt::to_bytes(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  return text;
}

void TClipboard::SetAsText(const std::string& text) {
  // The 8-bit clipboard text is a C string.
  const std::string_view c_string(text.c_str());
  QGuiApplication::clipboard()->setText(qt::to_qstring(c_string), QClipboard::Clipboard);
}

TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}

}  // namespace platform
