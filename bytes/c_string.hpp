// What a C string holds of a byte string. The system's controls, the list
// control of the right pane among them, store C strings, so an item is shown,
// exported and sorted up to its first byte 0: "ref=3\0 " as "ref=3". The one
// cut at byte 0, for the core's panes and the platform's controls alike.
#pragma once

#include <string_view>

namespace corvalin {

// The bytes up to, not including, the first byte 0; all of them without one.
// The view refers to the caller's buffer.
[[nodiscard]] constexpr std::string_view up_to_byte_zero(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

}  // namespace corvalin
