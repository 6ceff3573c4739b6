// What the system's controls keep of a byte string: they store C strings, so
// text ends at its first byte 0 on every backend, the Qt one included. The
// cut itself is bytes/c_string.hpp's, the core's panes' too.
#pragma once

#include <string_view>

#include "bytes/c_string.hpp"

namespace platform {

[[nodiscard]] constexpr std::string_view c_string_part(std::string_view bytes) {
  return corvalin::up_to_byte_zero(bytes);
}

}  // namespace platform
