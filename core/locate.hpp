// The locating reader: finds the settings message that x264 or x265 wrote into
// a stream, in a raw stream or in the container around it.
//
// Both encoders write their settings as an SEI "user data unregistered"
// message: a 16-byte identifier, then the settings text, which ends in the stop
// byte 0x80 (x264 puts a byte 0 in front of it). The reader looks only where
// that message can stand: the stream's start in front of the first picture,
// the container's configuration record, the first sample of the video track.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/byte_source.hpp"
#include "core/settings_message.hpp"

namespace corvalin {

enum class Container { raw_stream, mp4, matroska, webm, mpeg_ts, m2ts, avi, unknown };
// However large the source, the locator reads no more than this many bytes.
inline constexpr std::uint64_t locate_read_budget = 4u << 20;

// "MP4/MOV", "Matroska", "WebM", "MPEG-TS", "M2TS", "AVI", "raw stream",
// "unknown format".
[[nodiscard]] std::string_view container_name(Container container);
[[nodiscard]] std::string_view encoder_name(Encoder encoder);

struct LocatedSettings {
  bool found = false;
  // The bytes behind the identifier up to, not including, the first 0x80,
  // at most settings_text_limit of them; never holds 0x80. Empty when not found.
  std::string text;
  // What the first bytes say the source is; set also when nothing was found.
  Container container = Container::unknown;
  Encoder encoder = Encoder::x264;
  // Offset of the message's identifier in the source.
  std::uint64_t offset = 0;
  // Bytes the search read from the source; at most locate_read_budget.
  std::uint64_t bytes_read = 0;
};

// Searches source for the settings message. Accepts any bytes: a truncated,
// looping or corrupt container ends the search with found == false; it does
// not throw apart from the source's own IoError.
[[nodiscard]] LocatedSettings locate_settings(ByteSource& source);

}  // namespace corvalin
