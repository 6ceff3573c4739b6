// Which bytes are UTF-8 characters: the well-formed sequences of the Unicode
// standard (table 3-7), no overlong form, no encoded surrogate (0xED 0xA0 to
// 0xBF ...), nothing above U+10FFFF. The one decoder, for the window's text on
// every backend and the paths handed to Windows.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvalin {

struct Utf8Character {
  char32_t code = 0;
  std::size_t length = 0;  // 0: the bytes there begin no well-formed sequence
};

// The character whose sequence begins at bytes[at] (at < bytes.size()). A byte
// 0 is the character U+0000; bytes 0x80 to 0xFF outside a well-formed sequence
// give length 0, and what a caller shows for them is its own choice.
// "\xC3\xA9" gives U+00E9 of length 2; "\xED\xA0\x80" and "\xC0\xAF" length 0.
[[nodiscard]] constexpr Utf8Character utf8_character(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  // The second byte's range, narrower than a continuation byte's after the
  // leads where it rules out overlong forms, surrogates and codes above U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  if (bytes.size() - at < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {};
    code = code << 6 | (next & 0x3F);
  }
  return {code, length};
}

}  // namespace corvalin
