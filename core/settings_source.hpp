// The settings text of a file, as the window's drop load and corvalin-cli read
// it: the fixed place first, then the locating reader.
#pragma once

#include <cstdint>
#include <string>

#include "core/byte_source.hpp"
#include "core/locate.hpp"
#include "core/readf.hpp"

namespace corvalin {

struct SettingsSource {
  enum class Place {
    fixed_place,  // readf's text holds the options marker
    located,      // the locating reader found the settings message
    not_found,    // neither: readf's text stands
  };
  Place place = Place::fixed_place;
  Container container = Container::unknown;  // what the file is, when looked at
  Encoder encoder = Encoder::x264;           // for Place::located
  std::uint64_t offset = settings_offset;    // of the text, or of the message's identifier
};

struct FileSettings {
  std::string text;
  SettingsSource source;
};

// readf's text when it holds options_marker, exactly as readf returns it;
// otherwise the locating reader's text when it finds the settings message;
// otherwise readf's text. Opens, reads and fails as readf does (IoError with
// the same codes); reads the file's start once for both readers.
[[nodiscard]] FileSettings read_settings(const std::string& path);
[[nodiscard]] FileSettings read_settings(ByteSource& source);

// One line for a user: "fixed place, byte 107", "x265 settings message in
// MP4/MOV at byte 1234", "no settings message found in Matroska; fixed place,
// byte 107".
[[nodiscard]] std::string describe_source(const SettingsSource& source);

}  // namespace corvalin
