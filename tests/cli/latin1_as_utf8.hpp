// Test support: bytes read as Latin-1 and written as UTF-8, the way the JSON
// output carries every byte of a name, a display text or an entry.
#pragma once

#include <string>
#include <string_view>

namespace corvalin_test {

inline std::string latin1_as_utf8(std::string_view bytes) {
  std::string utf8;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8.push_back(c);
    } else {
      utf8.push_back(static_cast<char>(0xC0 | byte >> 6));
      utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return utf8;
}

}  // namespace corvalin_test
