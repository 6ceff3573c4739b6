// What the locating reader tells of a source: the kind of container its first
// bytes show, and the settings message it found there, if any.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings_message.hpp"
#include "core/stream_facts.hpp"

namespace corvalin {

enum class Container { raw_stream, mp4, matroska, webm, mpeg_ts, m2ts, avi, mpeg_ps, unknown };

// "MP4/MOV", "Matroska", "WebM", "MPEG-TS", "M2TS", "AVI", "MPEG-PS",
// "raw stream", "unknown format".
[[nodiscard]] std::string_view container_name(Container container);

struct LocatedSettings {
  // What the first bytes say the source is; set also when nothing was found.
  Container container = Container::unknown;
  // The message, its offset counted from the source's start; its text holds
  // at most settings_text_limit bytes. nullopt when the source holds none
  // where the reader looks.
  std::optional<SettingsMessage> message;
  // The first sequence parameter set met on the way to the message: in the
  // configuration record or in the stream in front of the first picture.
  std::optional<StreamFacts> facts;
  // What the file names as the encoder that made it, as it writes it
  // ("Lavc59.37.100 libsvtav1", "vpxenc v1.12.0", "XviD0069"), and the video's
  // codec ("AV1", "HEVC"); each empty when the reader met nothing that says.
  std::string made_by;
  std::string codec;
  // Bytes the search read from the source; at most locate_read_budget.
  std::uint64_t bytes_read = 0;
};

}  // namespace corvalin
