// The settings text of a file, as the window's drop load and corvalin-cli read
// it: the settings message wherever the locating reader finds it, else the
// fixed place when its text holds the options marker.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/byte_source.hpp"
#include "core/locate.hpp"
#include "core/readf.hpp"
#include "core/settings_message.hpp"
#include "core/stream_facts.hpp"

namespace corvalin {

struct SettingsSource {
  enum class Place {
    located,      // the locating reader found the settings message
    fixed_place,  // no message, but readf's text holds the options marker
    not_found,    // neither: the file holds no settings; readf's text stands
  };
  Container container = Container::unknown;  // what the file is, when looked at
  // Where the locating reader found the settings message: its encoder and the
  // file offset of its identifier. nullopt when it found none; the fixed
  // place's text always begins at settings_offset.
  std::optional<MessagePlace> message;
  // Without a message: whether readf's text holds the options marker.
  bool marker_at_fixed_place = false;
  // What the file names as its encoder, and its video's codec
  // (LocatedSettings::made_by, ::codec); empty when it says nothing.
  std::string made_by;
  std::string codec;
  // Bytes of the settings behind a text cut at settings_text_limit
  // (SettingsMessage::cut_bytes; at the fixed place, up to the stop byte
  // within the next settings_text_limit bytes, else all of those). 0 when the
  // text is whole.
  std::uint64_t cut_bytes = 0;

  [[nodiscard]] Place place() const {
    if (message) return Place::located;
    return marker_at_fixed_place ? Place::fixed_place : Place::not_found;
  }
};

struct FileSettings {
  std::string text;
  SettingsSource source;
  // What the stream's sequence parameter set says (profile, level, bit depth,
  // chroma format, size, colour); nullopt when the reader met none.
  std::optional<StreamFacts> facts;
  // Whether text is the file's settings. Without them text is readf's text,
  // whatever it holds: the window and corvalin-cli say the file has none
  // (corvalin-cli --fixed-place prints the text).
  [[nodiscard]] bool has_settings() const {
    return source.place() != SettingsSource::Place::not_found;
  }
};

// The locating reader's text when it finds the settings message; otherwise
// readf's text, exactly as readf returns it (Place::fixed_place when it holds
// options_marker, else Place::not_found). The message wins because the fixed
// place also holds the marker in files whose container cuts the text into
// pieces (an MPEG-TS whose first packet is video). Opens, reads and fails as
// readf does (IoError with the same codes); reads the file's start once for
// both readers, and no more than locate_read_budget bytes in all.
[[nodiscard]] FileSettings read_settings(const std::string& path);
[[nodiscard]] FileSettings read_settings(ByteSource& source);

// Where a message stands: "x265 settings message in MP4/MOV at byte 1234",
// "ENCODER_SETTINGS tag in Matroska at byte 4321", "kvazaar settings message
// in MP4/MOV at byte 48, found by scanning a damaged container".
[[nodiscard]] std::string describe_message(const MessagePlace& place, Container container);

// One line for a user: describe_message of a located message,
// "fixed place, byte 107", or "none" for a file without settings.
[[nodiscard]] std::string describe_source(const SettingsSource& source);

// What corvalin-cli says after "PATH: " of settings cut_bytes > 0 cuts:
// "settings text cut at 65536 bytes (1200 bytes not shown)".
[[nodiscard]] std::string settings_cut_message(std::uint64_t cut_bytes);

}  // namespace corvalin
