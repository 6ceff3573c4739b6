// What the part of a settings text in front of options_marker says: which
// encoder wrote it and which version. "x264 - core 164 r3095 baee400 -
// H.264/MPEG-4 AVC codec - ..."; "x265 (build 199) - 3.5+1-f0c1022b6:[Linux]
// [GCC 12.2.0][64 bit] 10bit - H.265/HEVC codec - ..."; "Kvazaar HEVC Encoder
// v. 2.3.2 - ..."; "uvg266 VVC Encoder v. 0.8.1 - ..."; "aomenc v3.6.0 - ...".
#pragma once

#include <optional>
#include <string_view>

#include "core/settings_message.hpp"

namespace corvalin {

// The text in front of the first options_marker; empty when there is none.
[[nodiscard]] std::string_view settings_header(std::string_view settings_text);

// The encoder the header names first; nullopt when it names none. x262 names
// itself x264: see encoder_from_text.
[[nodiscard]] std::optional<Encoder> encoder_from_header(std::string_view header);

// The encoder of a whole settings text: its header's, x262 for an x264 header
// whose options hold mpeg2=1.
[[nodiscard]] std::optional<Encoder> encoder_from_text(std::string_view settings_text);

// The version as the header writes it: x264's and x262's core number "164",
// x265's version "3.5+1-f0c1022b6" (up to the ':' or space behind it),
// kvazaar's and uvg266's "2.3.2", aomenc's "v3.6.0". Empty when the header
// does not say.
[[nodiscard]] std::string_view encoder_version(Encoder encoder, std::string_view header);

}  // namespace corvalin
