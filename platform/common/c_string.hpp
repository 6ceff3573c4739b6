// What the system's controls keep of a byte string: they store C strings, so
// text ends at its first byte 0 on every backend. The one cut at byte 0 of
// platform/.
#pragma once

#include <string_view>

namespace platform {

[[nodiscard]] constexpr std::string_view c_string_part(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

}  // namespace platform
