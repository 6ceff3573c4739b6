// What the H.264 and HEVC sequence parameter set readers share, and the two
// readers themselves, for read_sequence_parameter_set to choose from.
#pragma once

#include <cstdint>
#include <optional>

#include "core/bit_reader.hpp"
#include "core/stream_facts.hpp"

namespace corvalin::detail {

// The cropped size, or 0x0 when the cropping leaves no picture or the size
// does not fit 32 bits.
void set_size(StreamFacts& facts, std::uint64_t width, std::uint64_t height, std::uint64_t crop_x,
              std::uint64_t crop_y);

// The VUI's fields up to the colour description, which stand in the same order
// in H.264 and HEVC; each group is set only when it is read whole.
void read_vui_colour(BitReader& bits, StreamFacts& facts);

// From the NAL unit header on, emulation prevention undone; as
// read_sequence_parameter_set.
[[nodiscard]] std::optional<StreamFacts> read_h264_sps(BitReader& bits);
[[nodiscard]] std::optional<StreamFacts> read_hevc_sps(BitReader& bits);

}  // namespace corvalin::detail
