// The window's status line after a file load that shows no entries of the
// file: one without settings, and one that could not be read.
#pragma once

#include <string>
#include <string_view>

#include "core/settings_source.hpp"

namespace corvalin {

// no_settings_message as a sentence about the file named name: "No encoder
// settings in clip.mkv (made by Lavc59.37.100 libsvtav1, which writes none)",
// "x265 stream without its settings in clip.265 (made with --no-info)".
[[nodiscard]] std::string no_settings_status(std::string_view name, const SettingsSource& source);

// "Could not read clip.264: File not found", message being the error as
// raised (the error box adds its dot).
[[nodiscard]] std::string read_error_status(std::string_view name, std::string_view message);

// status with what a cut of the file's settings text leaves out, when one
// did: "... - settings text of clip.264 cut at 65536 bytes (1200 bytes not
// shown)"; status itself when the text is whole.
[[nodiscard]] std::string with_cut_status(std::string status, std::string_view name,
                                          const SettingsSource& source);

}  // namespace corvalin
