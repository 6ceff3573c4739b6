/*
 * Converts between byte strings and UTF-16 in both directions. One template decodes bytes for both
 * public functions, and its path flag decides whether an encoded lone surrogate is recognised or
 * falls to the byte-by-byte case. The way back joins surrogate pairs and writes a lone half as
 * three bytes, the form the path variant reads.
 */
#include "core/utf16.hpp"

#include "bytes/utf8.hpp"

namespace corvalin {
namespace {

// A lone surrogate as WTF-8 writes it, 0xED 0xA0..0xBF 0x80..0xBF: what
// UTF-8 leaves out and a path may hold. Length 0 for anything else.
Utf8Character encoded_surrogate(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
  // The length test comes first, as byte(1) and byte(2) would otherwise read past the end.
  if (bytes.size() - at < 3 || byte(0) != 0xED || byte(1) < 0xA0 || byte(1) > 0xBF ||
      byte(2) < 0x80 || byte(2) > 0xBF) {
    return {};
  }
  // ED A0 80 gives 0xD000 | 0x20 << 6 | 0 = 0xD800.
  return {static_cast<char32_t>(0xD000 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F)), 3};
}

template <bool path>
std::u16string to_utf16(std::string_view bytes) {
  std::u16string text;
  // Enough for any input: no sequence gives more units than it has bytes.
  text.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    Utf8Character decoded = utf8_character(bytes, at);
    if constexpr (path) {
      if (decoded.length == 0) decoded = encoded_surrogate(bytes, at);
    }
    if (decoded.length == 0) {
      // Through unsigned char, since a signed char 0xE9 would widen to 0xFFE9.
      text += static_cast<char16_t>(static_cast<unsigned char>(bytes[at]));
      ++at;
      continue;
    }
    if (decoded.code >= 0x10000) {
      // U+1F600 has offset 0xF600, which gives D83D and DE00.
      const char32_t offset = decoded.code - 0x10000;
      text += static_cast<char16_t>(0xD800 + (offset >> 10));
      text += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    } else {
      text += static_cast<char16_t>(decoded.code);
    }
    at += decoded.length;
  }
  return text;
}

void append_utf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool high_surrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool low_surrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::u16string utf8_to_utf16(std::string_view bytes) {
  return to_utf16<false>(bytes);
}

std::u16string path_to_utf16(std::string_view bytes) {
  return to_utf16<true>(bytes);
}

std::string utf16_to_utf8(std::u16string_view text) {
  std::string bytes;
  // A single unit needs at most three bytes, and a pair takes four for two units.
  bytes.reserve(text.size() * 3);
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    if (high_surrogate(unit) && at + 1 < text.size() && low_surrogate(text[at + 1])) {
      append_utf8(bytes, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                             (static_cast<char32_t>(text[at + 1]) - 0xDC00));
      // Steps over the low half; the loop's own increment passes the high one.
      ++at;
    } else {
      append_utf8(bytes, unit);
    }
  }
  return bytes;
}

}  // namespace corvalin
