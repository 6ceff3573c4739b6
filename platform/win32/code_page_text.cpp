/*
 * Converts between bytes and the characters shown for them, one at a time; the bytes go through a
 * table built on first use.
 */
#include "platform/win32/code_page_text.hpp"

#include <array>

#include "platform/win32/native.hpp"

namespace platform::win32 {
namespace {

// The code page is the system's and does not change while the program runs.
const std::array<wchar_t, 256>& characters() {
  static const std::array<wchar_t, 256> table = [] {
    std::array<wchar_t, 256> made{};
    for (int byte = 0; byte < 256; ++byte) {
      const char one = static_cast<char>(byte);
      wchar_t shown = L'\0';
      // Byte 0 skips the conversion and stays character 0.
      if (byte != 0 && ::MultiByteToWideChar(CP_ACP, 0, &one, 1, &shown, 1) != 1) shown = L'?';
      made[static_cast<std::size_t>(byte)] = shown;
    }
    return made;
  }();
  return table;
}

}  // namespace

std::wstring code_page_text(std::string_view bytes) {
  const std::array<wchar_t, 256>& table = characters();
  std::wstring text(bytes.size(), L'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Without the cast, a byte such as 0xE9 could index at -23 instead of 233.
    text[i] = table[static_cast<unsigned char>(bytes[i])];
  }
  return text;
}

char code_page_byte(wchar_t typed) {
  char byte = '?';
  if (::WideCharToMultiByte(CP_ACP, 0, &typed, 1, &byte, 1, nullptr, nullptr) != 1) return '?';
  return byte;
}

}  // namespace platform::win32
