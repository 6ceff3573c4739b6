// What the right pane keeps of a parameter item.
#pragma once

#include <string_view>

#include "bytes/c_string.hpp"

namespace corvalin {

// The item up to, not including, its first byte 0: the list control stores
// C strings, so "ref=3\0 " is shown, exported and sorted as "ref=3".
// The view refers to the caller's buffer.
[[nodiscard]] constexpr std::string_view pane_entry(std::string_view item) {
  return up_to_byte_zero(item);
}

}  // namespace corvalin
