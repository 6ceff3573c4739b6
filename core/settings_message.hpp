// The settings message that encoders write into every stream: an SEI "user
// data unregistered" message (MPEG-2 user data for x262), a 16-byte
// identifier, then the settings text, which ends in the stop byte 0x80 (x264
// puts a byte 0 in front of it) or, in MPEG-2 user data, at the next start
// code. Both the fixed place and the located message are read up to the same
// stop byte and within the same limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvalin {

// The encoders whose settings Corvalin reads. x262 writes x264's identifier
// and text with mpeg2=1 among its options; uvg266 writes kvazaar's identifier.
// aomenc's settings come from a Matroska tag.
enum class Encoder { x264, x265, x262, kvazaar, uvg266, aomenc };

// "x264", "x265", "x262", "kvazaar", "uvg266", "aomenc".
[[nodiscard]] std::string_view encoder_name(Encoder encoder);

// Whether Corvalin holds preset data for the encoder (x264 and x265 only).
[[nodiscard]] bool has_preset_data(Encoder encoder);

// Identifiers of the settings message, as they stand in the stream.
inline constexpr std::string_view x264_message_id =
    "\xdc\x45\xe9\xbd\xe6\xd9\x48\xb7\x96\x2c\xd8\x20\xd9\x23\xee\xef";
inline constexpr std::string_view x265_message_id =
    "\x2c\xa2\xde\x09\xb5\x17\x47\xdb\xbb\x55\xa4\xfe\x7f\xc2\xfc\x4e";
// kvazaar's and uvg266's: 32fe466c-9841-4269-ae35-6a91549ef3f1.
inline constexpr std::string_view kvazaar_message_id =
    "\x32\xfe\x46\x6c\x98\x41\x42\x69\xae\x35\x6a\x91\x54\x9e\xf3\xf1";
static_assert(x264_message_id.size() == x265_message_id.size());
static_assert(x264_message_id.size() == kvazaar_message_id.size());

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

// The text behind a message's identifier: settings_text, cut also at the first
// start code prefix 00 00 01, which ends MPEG-2 user data (no SEI payload
// holds one). x262: "...aq=1:1.00" + byte 0, then the next start code.
[[nodiscard]] std::string_view message_text(std::string_view bytes);

// Where a settings message was found: the encoder that wrote it (nullopt for a
// tag that does not name one), and the offset of the identifier's first byte
// (a tag's: of its value), counted from the start of the bytes searched (for a
// file, of the file). Every "found" is a std::optional of this or of
// SettingsMessage; nothing found is nullopt.
struct MessagePlace {
  std::optional<Encoder> encoder = Encoder::x264;
  std::uint64_t offset = 0;
  // A container's tag that holds the settings as a command line
  // ("ENCODER_SETTINGS", "ENCODER_OPTIONS"; static storage); empty for the
  // message an encoder wrote into the stream.
  std::string_view tag;
  // The tag is an audio track's: nothing was written for the video.
  bool audio_track = false;
  // Found by scanning the file's start because the container's index is
  // missing or damaged.
  bool scanned = false;
};

// A settings message as found: its place and the settings text behind its
// identifier (message_text of the bytes there, so it never holds stop_byte).
struct SettingsMessage {
  MessagePlace place;
  std::string text;
  // Bytes of the message behind a text cut at settings_text_limit: up to its
  // end (stop byte, start code, a tag value's byte 0) when that lies within
  // the bytes searched, else up to theirs (then the message holds at least
  // that many). 0 when whole.
  std::uint64_t cut_bytes = 0;
};

// The encoder of a message with the identifier of `id_encoder` (x264's, x265's
// or kvazaar's) and this text: x262 for x264's identifier with mpeg2=1 among
// the options, uvg266 for kvazaar's whose text begins with "uvg266".
[[nodiscard]] Encoder message_encoder(Encoder id_encoder, std::string_view text);

// The first settings message in bytes that hold an elementary stream's
// message contiguously (a NAL unit, a configuration record, MPEG-2 user data);
// its offset is the identifier's index in bytes.
[[nodiscard]] std::optional<SettingsMessage> find_settings_message(std::string_view bytes);

}  // namespace corvalin
