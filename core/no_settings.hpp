// What is said of a file that holds no encoder settings: the encoder the file
// names (a Matroska ENCODER tag or WritingApp, an MP4 compressor name, MPEG-4
// Part 2 user data, an Ogg Theora vendor string), else its video's codec.
#pragma once

#include <string>
#include <string_view>

#include "core/settings_source.hpp"

namespace corvalin {

// "no encoder settings in the file (made by Lavc59.37.100 libsvtav1, which
// writes none)"; "no encoder settings in the file (AV1 video; nothing in it
// names the encoder)"; for an encoder that writes them unless told not to:
// "x265 stream without its settings (made with --no-info)"; without anything
// known: "no encoder settings in the file".
[[nodiscard]] std::string no_settings_message(const SettingsSource& source);

// The encoder and version columns of a sheet row without settings:
// "Lavc59.37.100 libsvtav1" -> {"libsvtav1", "Lavc59.37.100"}, "vpxenc
// v1.12.0" -> {"vpxenc", "v1.12.0"}, "XviD0069" -> {"XviD", "0069"}; "none"
// and no version when the file names nothing.
struct NamedEncoder {
  std::string encoder;
  std::string version;
};
[[nodiscard]] NamedEncoder named_encoder(const SettingsSource& source);

}  // namespace corvalin
