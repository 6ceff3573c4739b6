// x265 names the level from --vbv-maxrate before it ignores a maxrate given
// without a buffer size, which the settings then leave out: a stream whose
// level or tier is above what the picture, its rate and bitrate need takes such a
// maxrate back to make the same level.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/reproduce/values.hpp"

namespace corvalin::reproduce_parts {

// The --vbv-maxrate (kbit/s) that makes x265 name level ("4.1", as the
// stream's parameter sets give it) at the stream's tier, given without a
// buffer size; nullopt where the settings already give that level (or set it
// with level-idc, a VBV, lossless or uhd-bd).
[[nodiscard]] std::optional<std::string> x265_level_maxrate(const Values& values,
                                                            std::string_view level, bool high_tier);

}  // namespace corvalin::reproduce_parts
