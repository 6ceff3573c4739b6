// What the right pane keeps of a parameter item.
#pragma once

#include <string_view>

namespace corvalin {

// The bytes up to, not including, the first byte 0: what a C string holds of
// them. The one cut at byte 0 of core/.
[[nodiscard]] constexpr std::string_view up_to_byte_zero(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

// The item up to, not including, its first byte 0: the list control stores
// C strings, so "ref=3\0 " is shown, exported and sorted as "ref=3".
// The view refers to the caller's buffer.
[[nodiscard]] constexpr std::string_view pane_entry(std::string_view item) {
  return up_to_byte_zero(item);
}

}  // namespace corvalin
