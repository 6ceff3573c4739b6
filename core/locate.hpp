// The locating reader: finds the settings message that x264 or x265 wrote into
// a stream, in a raw stream or in the container around it. It looks only where
// that message can stand: the stream's start in front of the first picture,
// the container's configuration record, the first sample of the video track.
#pragma once

#include "core/byte_source.hpp"
#include "core/located_settings.hpp"

namespace corvalin {

// Searches source for the settings message. Accepts any bytes: a truncated,
// looping or corrupt container ends the search without a message; it does
// not throw apart from the source's own IoError.
[[nodiscard]] LocatedSettings locate_settings(ByteSource& source);

}  // namespace corvalin
