// The H.264 sequence parameter set (ITU-T H.264 7.3.2.1.1) as far as its VUI
// colour, and x264's names for its profiles and levels.
#include "core/h264_sps.hpp"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/sps_detail.hpp"

namespace corvalin {
namespace detail {
namespace {

// Reads one scaling list only to get past it. Once next becomes 0 the stream holds no more deltas
// for this list, so the remaining rounds read nothing: a first delta of -8 gives 8 - 8 = 0, and
// the list ends after that single value.
void skip_h264_scaling_list(BitReader& bits, int size) {
  std::int64_t last = 8;
  std::int64_t next = 8;
  for (int j = 0; j < size && !bits.failed(); ++j) {
    if (next != 0) {
      const std::int64_t delta = bits.se();
      if (delta < -128 || delta > 127) bits.fail();
      // last stays within 1 to 255, so adding 256 keeps the dividend positive for an accepted
      // delta: 8 with a delta of -10 gives 254, where a plain % would give -2.
      next = (last + delta + 256) % 256;
    }
    last = next == 0 ? last : next;
  }
}

// The profiles whose set carries the chroma format, bit depths and scaling matrices right after
// its id. A wrong answer here shifts the fields that follow, since nothing in the stream marks
// where they begin.
bool has_chroma_fields(std::uint32_t profile_idc) {
  switch (profile_idc) {
    case 100:
    case 110:
    case 122:
    case 244:
    case 44:
    case 83:
    case 86:
    case 118:
    case 128:
    case 138:
    case 139:
    case 134:
    case 135:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<StreamFacts> read_h264_sps(BitReader& bits) {
  StreamFacts facts;
  facts.codec = VideoCodec::h264;
  bits.skip(8);  // the NAL unit header
  const std::uint32_t profile_idc = bits.bits(8);
  const std::uint32_t constraints = bits.bits(8);
  const std::uint32_t level_idc = bits.bits(8);
  bits.ue(31);  // seq_parameter_set_id
  bool separate_planes = false;
  if (has_chroma_fields(profile_idc)) {
    facts.chroma_format_idc = static_cast<int>(bits.ue(3));
    if (facts.chroma_format_idc == 3) separate_planes = bits.flag();
    facts.bit_depth_luma = static_cast<int>(bits.ue(6)) + 8;
    facts.bit_depth_chroma = static_cast<int>(bits.ue(6)) + 8;
    bits.skip(1);       // qpprime_y_zero_transform_bypass_flag
    if (bits.flag()) {  // seq_scaling_matrix_present_flag
      // 4:4:4 has twelve lists because Cb and Cr get 8x8 lists of their own. The first six are 4x4
      // with 16 values, the rest 8x8 with 64.
      const int lists = facts.chroma_format_idc != 3 ? 8 : 12;
      for (int i = 0; i < lists && !bits.failed(); ++i) {
        if (bits.flag()) skip_h264_scaling_list(bits, i < 6 ? 16 : 64);
      }
    }
  }
  // Up to here a failed read gives nothing at all. After this point the profile, level and bit
  // depths are known, so a failure before the size still returns them.
  if (bits.failed()) return std::nullopt;
  facts.profile = h264_profile_name(static_cast<int>(profile_idc));
  // The constraint flags fill their byte from the top: set0 is 0x80, so set3 is 0x10.
  facts.level = h264_level_name(static_cast<int>(profile_idc), static_cast<int>(level_idc),
                                (constraints & 0x10) != 0);

  bits.ue(12);  // log2_max_frame_num_minus4
  const std::uint32_t poc_type = bits.ue(2);
  if (poc_type == 0) {
    bits.ue(12);  // log2_max_pic_order_cnt_lsb_minus4
  } else if (poc_type == 1) {
    bits.skip(1);  // delta_pic_order_always_zero_flag
    bits.se();     // offset_for_non_ref_pic
    bits.se();     // offset_for_top_to_bottom_field
    const std::uint32_t cycle = bits.ue(255);
    for (std::uint32_t i = 0; i < cycle && !bits.failed(); ++i) bits.se();
  }
  bits.ue();     // max_num_ref_frames
  bits.skip(1);  // gaps_in_frame_num_value_allowed_flag
  // Widened before the addition, so that the largest 32-bit value does not wrap to 0.
  const std::uint64_t width_mbs = std::uint64_t{bits.ue()} + 1;
  const std::uint64_t height_units = std::uint64_t{bits.ue()} + 1;
  const bool frame_mbs_only = bits.flag();
  if (!frame_mbs_only) bits.skip(1);  // mb_adaptive_frame_field_flag
  bits.skip(1);                       // direct_8x8_inference_flag
  std::uint64_t crop[4] = {0, 0, 0, 0};
  if (bits.flag()) {
    for (std::uint64_t& side : crop) side = bits.ue();
  }
  if (bits.failed()) return facts;
  // The crop offsets count chroma samples, and field pairs without frame_mbs_only.
  const std::uint64_t fields = frame_mbs_only ? 1 : 2;
  const int chroma = separate_planes ? 0 : facts.chroma_format_idc;
  const std::uint64_t unit_x = chroma == 1 || chroma == 2 ? 2 : 1;
  const std::uint64_t unit_y = (chroma == 1 ? 2 : 1) * fields;
  // For 1080p in 4:2:0, 120 by 68 units give 1920x1088, and a bottom offset of 4 at unit_y 2 crops
  // 8 rows, which leaves 1080.
  set_size(facts, width_mbs * 16, height_units * 16 * fields, unit_x * (crop[0] + crop[1]),
           unit_y * (crop[2] + crop[3]));
  if (bits.flag()) read_vui_colour(bits, facts);
  return facts;
}

}  // namespace detail

std::string h264_profile_name(int profile_idc) {
  switch (profile_idc) {
    case 66:
      return "baseline";
    case 77:
      return "main";
    case 100:
      return "high";
    case 110:
      return "high10";
    case 122:
      return "high422";
    case 244:
      return "high444";
    default:
      return {};
  }
}

std::string h264_level_name(int profile_idc, int level_idc, bool constraint_set3) {
  // A level_idc of 11 means 1.1 or 1b, and constraint_set3 decides only in these three profiles:
  // with profile 100 it stays "1.1" even when the flag is set.
  const bool level_1b =
      level_idc == 9 || (level_idc == 11 && constraint_set3 &&
                         (profile_idc == 66 || profile_idc == 77 || profile_idc == 88));
  if (level_1b) return "1b";
  // Table A-1's levels; anything else names none.
  static constexpr int levels[] = {10, 11, 12, 13, 20, 21, 22, 30, 31, 32,
                                   40, 41, 42, 50, 51, 52, 60, 61, 62};
  // Checked against the list because the digit split below would name any number, 14 as "1.4" for
  // one.
  if (std::find(std::begin(levels), std::end(levels), level_idc) == std::end(levels)) return {};
  std::string name = std::to_string(level_idc / 10);
  // Appended piece by piece: GCC 12 takes "." + std::string for an overlapping copy.
  if (level_idc % 10 != 0) (name += '.') += std::to_string(level_idc % 10);
  return name;
}

}  // namespace corvalin
