// The window's status line after a file load that shows no entries of the
// file: one without settings, and one that could not be read.
#pragma once

#include <string>
#include <string_view>

namespace corvalin {

// no_settings_found as a sentence about the file named name:
// "No x264 or x265 settings found in clip.265".
[[nodiscard]] std::string no_settings_status(std::string_view name);

// "Could not read clip.264: File not found", message being the error as
// raised (the error box adds its dot).
[[nodiscard]] std::string read_error_status(std::string_view name, std::string_view message);

}  // namespace corvalin
