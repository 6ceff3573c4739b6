// The locating reader: finds the settings message that x264 or x265 wrote into
// a stream, in a raw stream or in the container around it. It looks only where
// that message can stand: the stream's start in front of the first picture,
// the container's configuration record, the first sample of the video track.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/byte_source.hpp"
#include "core/located_settings.hpp"
#include "core/readf.hpp"

namespace corvalin {

// The locator's first read of a source: this many bytes from its start at
// once, enough for the fixed-place text and the header of most containers. A
// source that fetches over a network fetches at least these with its first
// request, so that they cost one.
inline constexpr std::size_t locate_first_read = settings_offset + settings_text_limit;

// Searches source for the settings message. Accepts any bytes: a truncated,
// looping or corrupt container ends the search without a message; it does
// not throw apart from the source's own IoError.
[[nodiscard]] LocatedSettings locate_settings(ByteSource& source);

// The container that a source's first bytes start, as the locating reader
// tells them apart; Container::unknown for anything else (pasted text among
// them). A few kilobytes of head suffice.
[[nodiscard]] Container container_of(std::string_view head);

}  // namespace corvalin
