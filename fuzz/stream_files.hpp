// Streams and container files built around a settings message, for the
// locating reader's fuzz target: the fuzzer picks the text, the NAL units
// around it and where each part lands in a file of any size; the reader must
// then find what the raw stream holds. Written from the formats' layouts, not
// from the reader's code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/placed_source.hpp"

namespace corvalin::fuzz {

// An H.264 or HEVC elementary stream: NAL units in front of the first
// picture, the picture, and what follows it. Every NAL unit ends in 0x80 (the
// RBSP stop bit), so a text that starts in one never runs into the next.
struct RawStream {
  bool hevc = false;
  std::vector<std::string> nal_units;  // header and payload, emulation prevention applied
  std::string picture;
  std::string after;  // NAL units behind the picture: never searched

  // Annex B, each NAL unit behind a 4-byte start code.
  [[nodiscard]] std::string annexb() const;
  // The same behind 4-byte big-endian lengths, as MP4 and Matroska store samples.
  [[nodiscard]] std::string length_prefixed() const;
};

// NAL unit headers.
[[nodiscard]] std::string access_unit_delimiter(bool hevc);
[[nodiscard]] std::string filler_header(bool hevc);
[[nodiscard]] std::string picture_nal(bool hevc);
// An SEI NAL unit whose payload is `payload` (made safe with emulation
// prevention bytes) and the stop bit.
[[nodiscard]] std::string sei_nal(bool hevc, std::string_view payload);
// The user-data SEI payload that the encoders write: type 5, a size, the
// identifier of x264 or x265, the text.
[[nodiscard]] std::string settings_payload(bool x265, std::string_view text);

// The text that the first identifier in front of the picture introduces, by a
// plain scan of the Annex B bytes: up to the first 0x80 behind it, at most
// settings_text_limit bytes; `found` false when no identifier stands there.
struct Expected {
  bool found = false;
  std::string text;
};
[[nodiscard]] Expected message_in(std::string_view before_picture);

// Where a container puts its parts: the fuzzer's choices.
struct Layout {
  std::uint64_t gap = 0;           // padding in front of the part that holds the message
  std::uint64_t tail = 0;          // padding behind it
  bool message_in_record = false;  // the SEI in the configuration record, not the sample
  bool index_first = false;        // MP4: moov in front of mdat
  bool wide_offsets = false;       // MP4: co64 and a 64-bit mdat size; Matroska: unknown sizes
};

// Each builds the file into `source` (empty, of size 0) around `stream`.
// The `record_nal` is the SEI put into the record when message_in_record.
void place_mp4(PlacedSource& source, const RawStream& stream, const std::string& record_nal,
               const Layout& layout);
void place_matroska(PlacedSource& source, const RawStream& stream, const std::string& record_nal,
                    const Layout& layout);
void place_avi(PlacedSource& source, const RawStream& stream, const std::string& record_nal,
               const Layout& layout);
// MPEG-TS (packet_size 188) or M2TS (192): null packets fill the gap, which
// the source's background supplies, so `source` must have been made with
// ts_background(packet_size).
[[nodiscard]] std::string ts_background(std::size_t packet_size);
void place_ts(PlacedSource& source, const RawStream& stream, std::size_t packet_size,
              const Layout& layout);

}  // namespace corvalin::fuzz
