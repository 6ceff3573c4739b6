// The preset data files of data/presets/, built into the program.
#pragma once

#include <string_view>

namespace corvalin::preset_text {

// The files' bytes; static storage, so views into them never dangle.
[[nodiscard]] std::string_view x264();
[[nodiscard]] std::string_view x265();
[[nodiscard]] std::string_view context();

}  // namespace corvalin::preset_text
