// Paths between the program and Windows: inside, a path is UTF-8 bytes (as on
// Linux); the system's calls take and give UTF-16. Converted once, where a
// path meets the system.
//
// The system's names are not always valid UTF-16: NTFS keeps a lone
// surrogate as written. So a lone surrogate becomes the three bytes UTF-8
// would give its number (as WTF-8 does), and those three bytes become the
// surrogate again: every name the system gives comes back to it unchanged.
//
// Bytes that are not valid UTF-8 (a stray continuation byte, a truncated or
// overlong sequence, 0xF5 to 0xFF) cannot come from a system name; each
// becomes the Latin-1 character of its number, as the Qt window shows such
// bytes. Byte 0 is an ordinary character both ways. Both functions are linear.
#pragma once

#include <string>
#include <string_view>

namespace corvalin {

// "\xD0\x9A" gives u"\u041A"; "\xED\xA0\x80" gives the lone surrogate u"\xD800".
[[nodiscard]] std::u16string utf8_to_utf16(std::string_view bytes);
// The inverse for every UTF-16 text, lone surrogates included.
[[nodiscard]] std::string utf16_to_utf8(std::u16string_view text);

#ifdef _WIN32
// The same for the system's wide strings (wchar_t is UTF-16 there).
[[nodiscard]] inline std::wstring to_wide(std::string_view bytes) {
  const std::u16string text = utf8_to_utf16(bytes);
  return {text.begin(), text.end()};
}
[[nodiscard]] inline std::string from_wide(std::wstring_view text) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  return utf16_to_utf8({reinterpret_cast<const char16_t*>(text.data()), text.size()});
}
#endif

}  // namespace corvalin
