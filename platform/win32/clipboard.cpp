#include "platform/clipboard.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "core/utf16.hpp"
#include "platform/common/c_string.hpp"
#include "platform/win32/code_page_text.hpp"
#include "platform/win32/native.hpp"

namespace platform {
namespace {

// Holds the clipboard open for one read or one write.
class OpenClipboard {
 public:
  OpenClipboard() {
    // The leading :: reaches the system function, which the class name hides. If this throws, the
    // destructor does not run, so a clipboard that was not opened is not closed.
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

namespace {

// A block of the system's for one format, owned by the clipboard once set.
template <typename Character>
void put(UINT format, std::basic_string_view<Character> text) {
  const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(Character));
  if (!block) throw Exception("Out of memory");
  auto* into = static_cast<Character*>(::GlobalLock(block));
  std::copy(text.begin(), text.end(), into);
  into[text.size()] = Character{};
  ::GlobalUnlock(block);
  if (!::SetClipboardData(format, block)) ::GlobalFree(block);
}

}  // namespace

// The bytes as CF_TEXT, and as the characters the panes show them as for the
// programs that read Unicode text: both give back the same bytes.
void TClipboard::SetAsText(const std::string& text) {
  const OpenClipboard open;
  ::EmptyClipboard();
  const std::string_view bytes = c_string_part(text);
  put(CF_TEXT, bytes);
  put(CF_UNICODETEXT, std::wstring_view(win32::code_page_text(bytes)));
}

// Names in any script survive only as CF_UNICODETEXT; the system makes the
// CF_TEXT of it for the programs that read that.
void TClipboard::SetAsUnicodeText(const std::string& text) {
  const OpenClipboard open;
  ::EmptyClipboard();
  put(CF_UNICODETEXT, std::wstring_view(corvalin::to_wide(c_string_part(text))));
}

TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}

}  // namespace platform
