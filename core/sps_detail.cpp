/*
 * Fills in the parts of StreamFacts that both sequence parameter set readers need: the cropped
 * size, from numbers already parsed, and the VUI's leading fields, read in bitstream order. Both
 * functions write into the caller's facts and return no status. A group that fails its check keeps
 * the values it had before.
 */
#include "core/sps_detail.hpp"

#include <limits>

namespace corvalin::detail {

void set_size(StreamFacts& facts, std::uint64_t width, std::uint64_t height, std::uint64_t crop_x,
              std::uint64_t crop_y) {
  constexpr std::uint64_t most = std::numeric_limits<std::uint32_t>::max();
  // The crops are compared first, so the unsigned subtractions cannot wrap. 1920x1088 with crop_y
  // 8 passes and gives 1920x1080.
  if (crop_x >= width || crop_y >= height || width - crop_x > most || height - crop_y > most) {
    return;
  }
  facts.width = static_cast<std::uint32_t>(width - crop_x);
  facts.height = static_cast<std::uint32_t>(height - crop_y);
}

void read_vui_colour(BitReader& bits, StreamFacts& facts) {
  if (bits.flag()) {  // aspect_ratio_info_present_flag
    const std::uint32_t idc = bits.bits(8);
    // Table E-1: the fixed ratios 1..16; 255 is Extended_SAR.
    static constexpr std::uint32_t ratios[17][2] = {
        {0, 0},   {1, 1},   {12, 11}, {10, 11}, {16, 11},  {40, 33}, {24, 11}, {20, 11}, {32, 11},
        {80, 33}, {18, 11}, {15, 11}, {64, 33}, {160, 99}, {4, 3},   {3, 2},   {2, 1}};
    // Values 17 to 254 match neither branch and leave 0:0, the same as unspecified.
    std::uint32_t sar[2] = {0, 0};
    if (idc == 255) {
      sar[0] = bits.bits(16);
      sar[1] = bits.bits(16);
    } else if (idc <= 16) {
      sar[0] = ratios[idc][0];
      sar[1] = ratios[idc][1];
    }
    if (bits.failed()) return;
    facts.sar_width = sar[0];
    facts.sar_height = sar[1];
  }
  if (bits.flag()) bits.skip(1);  // overscan_info_present_flag, overscan_appropriate_flag
  if (!bits.flag()) return;       // video_signal_type_present_flag
  bits.skip(3);                   // video_format
  const bool full_range = bits.flag();
  const bool colour_description = bits.flag();
  if (bits.failed()) return;
  // Stored before the colour description is read, so the range survives when the description is
  // cut short.
  facts.full_range = full_range;
  if (!colour_description) return;
  const auto primaries = static_cast<int>(bits.bits(8));
  const auto transfer = static_cast<int>(bits.bits(8));
  const auto matrix = static_cast<int>(bits.bits(8));
  if (bits.failed()) return;
  facts.colour_primaries = primaries;
  facts.transfer_characteristics = transfer;
  facts.matrix_coefficients = matrix;
}

}  // namespace corvalin::detail
