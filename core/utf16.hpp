// Text between the program and Windows: inside, text is bytes, and where they
// are UTF-8 (bytes/utf8.hpp) they are characters, as on Linux; the system's
// calls take and give UTF-16. Converted once, where text meets the system.
//
// Bytes that are not UTF-8 (a stray continuation byte, a truncated, overlong
// or surrogate sequence, 0xF5 to 0xFF) become the Latin-1 character of their
// number each, as the Qt window shows them. Byte 0 is an ordinary character
// both ways. All functions are linear.
//
// Paths are the one exception: the system's names are not always valid
// UTF-16, NTFS keeps a lone surrogate as written. So a lone surrogate becomes
// the three bytes UTF-8 would give its number (as WTF-8 does), and in a path
// those three bytes become the surrogate again: every name the system gives
// comes back to it unchanged.
#pragma once

#include <string>
#include <string_view>

namespace corvalin {

// "\xD0\x9A" gives u"\u041A"; "\xED\xA0\x80" gives u"\u00ED\u00A0\u0080".
[[nodiscard]] std::u16string utf8_to_utf16(std::string_view bytes);
// The same, but "\xED\xA0\x80" gives the lone surrogate u"\xD800".
[[nodiscard]] std::u16string path_to_utf16(std::string_view bytes);
// The inverse of path_to_utf16 for every UTF-16 text, lone surrogates included.
[[nodiscard]] std::string utf16_to_utf8(std::u16string_view text);

#ifdef _WIN32
// The same for the system's wide strings (wchar_t is UTF-16 there).
[[nodiscard]] inline std::wstring to_wide(std::string_view bytes) {
  const std::u16string text = utf8_to_utf16(bytes);
  return {text.begin(), text.end()};
}
[[nodiscard]] inline std::wstring path_to_wide(std::string_view bytes) {
  const std::u16string text = path_to_utf16(bytes);
  return {text.begin(), text.end()};
}
[[nodiscard]] inline std::string from_wide(std::wstring_view text) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  return utf16_to_utf8({reinterpret_cast<const char16_t*>(text.data()), text.size()});
}
#endif

}  // namespace corvalin
