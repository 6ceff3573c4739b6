#include "platform/clipboard.hpp"

#include <cstring>
#include <memory>
#include <utility>

#include "platform/common/c_string.hpp"
#include "platform/win32/native.hpp"

namespace platform {
namespace {

// Holds the clipboard open for one read or one write.
class OpenClipboard {
 public:
  OpenClipboard() {
    if (!::OpenClipboard(win32::utility_window())) throw Exception("Cannot open clipboard");
  }
  ~OpenClipboard() { ::CloseClipboard(); }
  OpenClipboard(const OpenClipboard&) = delete;
  OpenClipboard& operator=(const OpenClipboard&) = delete;
};

}  // namespace

std::string TClipboard::AsText() const {
  const std::optional<TClipboardText> text = Text();
  return text ? text->bytes() : std::string();
}

// The system's block is the clipboard's, valid only while it is open: the
// bytes are copied here, once, and handed over as they are.
std::optional<TClipboardText> TClipboard::Text() const {
  const OpenClipboard open;
  if (!::IsClipboardFormatAvailable(CF_TEXT)) return std::nullopt;
  const HANDLE data = ::GetClipboardData(CF_TEXT);
  if (!data) return TClipboardText{0, [] { return std::string(); }};
  const auto* text = static_cast<const char*>(::GlobalLock(data));
  if (!text) return TClipboardText{0, [] { return std::string(); }};
  // The block may lack its terminating 0; never read past it.
  const std::size_t size = ::GlobalSize(data);
  auto result = std::make_shared<std::string>(c_string_part({text, size}));
  ::GlobalUnlock(data);
  return TClipboardText{size, [result] { return std::move(*result); }};
}

void TClipboard::SetAsText(const std::string& text) {
  const OpenClipboard open;
  ::EmptyClipboard();
  const std::size_t length = c_string_part(text).size();
  const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, length + 1);
  if (!block) throw Exception("Out of memory");
  std::memcpy(::GlobalLock(block), text.c_str(), length + 1);
  ::GlobalUnlock(block);
  if (!::SetClipboardData(CF_TEXT, block)) ::GlobalFree(block);
}

TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}

}  // namespace platform
