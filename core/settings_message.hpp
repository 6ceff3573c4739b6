// The settings message that x264 and x265 write into every stream: an SEI
// "user data unregistered" message, a 16-byte identifier, then the settings
// text, which ends in the stop byte 0x80 (x264 puts a byte 0 in front of it).
// Both the fixed place and the located message are read up to the same stop
// byte and within the same limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvalin {

enum class Encoder { x264, x265 };

// "x264", "x265".
[[nodiscard]] std::string_view encoder_name(Encoder encoder);

// Identifiers of the settings message, as they stand in the stream.
inline constexpr std::string_view x264_message_id =
    "\xdc\x45\xe9\xbd\xe6\xd9\x48\xb7\x96\x2c\xd8\x20\xd9\x23\xee\xef";
inline constexpr std::string_view x265_message_id =
    "\x2c\xa2\xde\x09\xb5\x17\x47\xdb\xbb\x55\xa4\xfe\x7f\xc2\xfc\x4e";
static_assert(x264_message_id.size() == x265_message_id.size());

// The longest settings text read, at the fixed place and behind an identifier.
// x265 strings run past 2 KiB (2,650 bytes with HDR options).
inline constexpr std::size_t settings_text_limit = 65536;
inline constexpr char stop_byte = '\x80';

// The settings text in bytes that begin where it does: up to, not including,
// the first stop_byte, looking at no more than settings_text_limit bytes.
[[nodiscard]] constexpr std::string_view settings_text(std::string_view bytes) {
  bytes = bytes.substr(0, settings_text_limit);
  return bytes.substr(0, bytes.find(stop_byte));
}

// Where a settings message was found: the encoder whose identifier stands
// there, and the offset of the identifier's first byte, counted from the start
// of the bytes searched (for a file, of the file). Every "found" is a
// std::optional of this or of SettingsMessage; nothing found is nullopt.
struct MessagePlace {
  Encoder encoder = Encoder::x264;
  std::uint64_t offset = 0;
};

// A settings message as found: its place and the settings text behind its
// identifier (settings_text of the bytes there, so it never holds stop_byte).
struct SettingsMessage {
  MessagePlace place;
  std::string text;
};

// The first settings message in bytes that hold an elementary stream's
// message contiguously (a NAL unit, a configuration record); its offset is
// the identifier's index in bytes.
[[nodiscard]] std::optional<SettingsMessage> find_settings_message(std::string_view bytes);

}  // namespace corvalin
