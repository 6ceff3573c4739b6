// The HEVC sequence parameter set (ITU-T H.265 7.3.2.2) as far as its VUI
// colour, and x265's names for its profiles and levels.
#include "core/hevc_sps.hpp"

#include <string>

#include "core/sps_detail.hpp"

namespace corvalin {
namespace detail {
namespace {

// Passes over the lists without keeping a value. The largest size steps matrix_id by 3 and so has
// two lists (0 and 3), the other sizes six. A predicted list is one number; a coded one has a
// fixed count of deltas, with no early end as in H.264.
void skip_hevc_scaling_lists(BitReader& bits) {
  for (int size_id = 0; size_id < 4; ++size_id) {
    for (int matrix_id = 0; matrix_id < 6 && !bits.failed(); matrix_id += size_id == 3 ? 3 : 1) {
      if (!bits.flag()) {  // scaling_list_pred_mode_flag
        bits.ue(5);        // scaling_list_pred_matrix_id_delta
        continue;
      }
      // The 16x16 and 32x32 lists also send just 64 values, with their DC value in front of them.
      const int coefficients = size_id == 0 ? 16 : 64;
      if (size_id > 1) bits.se();  // scaling_list_dc_coef_minus8
      for (int i = 0; i < coefficients && !bits.failed(); ++i) bits.se();
    }
  }
}

// The short-term reference picture sets of the SPS, read only to pass them:
// each one's delta count is what the next one's prediction reads.
void skip_short_term_sets(BitReader& bits, std::uint32_t count) {
  std::uint32_t previous_deltas = 0;
  for (std::uint32_t i = 0; i < count && !bits.failed(); ++i) {
    std::uint32_t deltas = 0;
    if (i != 0 && bits.flag()) {  // inter_ref_pic_set_prediction_flag
      bits.skip(1);               // delta_rps_sign
      bits.ue(32767);             // abs_delta_rps_minus1
      // The bound is inclusive because the set predicted from counts as an entry itself: one with
      // 4 deltas takes 5 rounds.
      for (std::uint32_t j = 0; j <= previous_deltas && !bits.failed(); ++j) {
        const bool used = bits.flag();
        // use_delta_flag is in the stream only when the first flag is 0, so the short circuit
        // decides how many bits are read. An entry counts when either flag is set.
        if (used || bits.flag()) ++deltas;  // else use_delta_flag
      }
    } else {
      const std::uint32_t negative = bits.ue(16);
      const std::uint32_t positive = bits.ue(16);
      for (std::uint32_t j = 0; j < negative + positive && !bits.failed(); ++j) {
        bits.ue(32767);  // delta_poc_s*_minus1
        bits.skip(1);    // used_by_curr_pic_s*_flag
      }
      deltas = negative + positive;
    }
    // A predicted set can be one larger than the set before it, so without a cap the count, and
    // the loop it drives, could grow from set to set.
    if (deltas > 32) bits.fail();
    previous_deltas = deltas;
  }
}

}  // namespace

std::optional<StreamFacts> read_hevc_sps(BitReader& bits) {
  StreamFacts facts;
  facts.codec = VideoCodec::hevc;
  bits.skip(16);                                  // the NAL unit header
  bits.skip(4);                                   // sps_video_parameter_set_id
  // Kept as minus one: it is the number of sub-layers below the highest, which are the ones with
  // flags of their own below. Three bits give at most 7, within the arrays of 8.
  const std::uint32_t sub_layers = bits.bits(3);  // sps_max_sub_layers_minus1
  bits.skip(1);                                   // sps_temporal_id_nesting_flag
  // profile_tier_level: the general part, then what each sub-layer carries.
  bits.skip(2);  // general_profile_space
  facts.high_tier = bits.flag();
  HevcProfile profile;
  profile.profile_idc = static_cast<int>(bits.bits(5));
  profile.compatibility = bits.bits(32);
  bits.skip(4);  // progressive, interlaced, non-packed, frame-only
  profile.max_12bit = bits.flag();
  profile.max_10bit = bits.flag();
  profile.max_8bit = bits.flag();
  profile.max_422chroma = bits.flag();
  profile.max_420chroma = bits.flag();
  profile.max_monochrome = bits.flag();
  profile.intra = bits.flag();
  profile.one_picture_only = bits.flag();
  bits.skip(36);  // lower_bit_rate, 34 reserved bits, inbld
  const std::uint32_t level_idc = bits.bits(8);
  // The flags of all sub-layers come before the first sub-layer's data, so they have to be
  // remembered for the second loop.
  bool profile_present[8] = {};
  bool level_present[8] = {};
  for (std::uint32_t i = 0; i < sub_layers; ++i) {
    profile_present[i] = bits.flag();
    level_present[i] = bits.flag();
  }
  // The flag pairs are padded to eight when there are any: 2 sub-layers leave 6 pairs, so 12 bits
  // are skipped.
  if (sub_layers > 0) bits.skip(2 * (8 - std::uint64_t{sub_layers}));
  for (std::uint32_t i = 0; i < sub_layers; ++i) {
    // A sub-layer's profile part is as long as the general one, 88 bits, and its level takes 8.
    bits.skip((profile_present[i] ? 88 : 0) + (level_present[i] ? 8 : 0));
  }
  bits.ue(15);  // sps_seq_parameter_set_id
  facts.chroma_format_idc = static_cast<int>(bits.ue(3));
  // The plane flag exists only for 4:4:4, so the order of this && matters: it must not read a bit
  // for other formats.
  const bool separate_planes = facts.chroma_format_idc == 3 && bits.flag();
  const std::uint64_t width = bits.ue();
  const std::uint64_t height = bits.ue();
  std::uint64_t window[4] = {0, 0, 0, 0};
  if (bits.flag()) {  // conformance_window_flag
    for (std::uint64_t& side : window) side = bits.ue();
  }
  facts.bit_depth_luma = static_cast<int>(bits.ue(8)) + 8;
  facts.bit_depth_chroma = static_cast<int>(bits.ue(8)) + 8;
  // The last check that discards the result. The facts filled in from here on are returned even if
  // a later read fails.
  if (bits.failed()) return std::nullopt;
  facts.profile = hevc_profile_name(profile);
  facts.level = hevc_level_name(static_cast<int>(level_idc));
  const int chroma = separate_planes ? 0 : facts.chroma_format_idc;
  const std::uint64_t unit_x = chroma == 1 || chroma == 2 ? 2 : 1;
  const std::uint64_t unit_y = chroma == 1 ? 2 : 1;
  // The size is in luma samples already, while the window counts chroma units: in 4:2:0 a bottom
  // offset of 4 crops 8 rows, 1088 to 1080.
  set_size(facts, width, height, unit_x * (window[0] + window[1]),
           unit_y * (window[2] + window[3]));

  // Kept because each long-term picture entry further down is this many bits wide, plus one flag.
  const std::uint32_t poc_lsb_bits = bits.ue(12) + 4;
  const bool ordering_for_all = bits.flag();  // sps_sub_layer_ordering_info_present_flag
  // Without the flag only one triple is sent, for the highest sub-layer: with sub_layers at 2 the
  // loop runs once instead of three times.
  for (std::uint32_t i = ordering_for_all ? 0 : sub_layers; i <= sub_layers; ++i) {
    bits.ue();  // max_dec_pic_buffering_minus1
    bits.ue();  // max_num_reorder_pics
    bits.ue();  // max_latency_increase_plus1
  }
  for (int i = 0; i < 6; ++i) bits.ue();  // block sizes and transform depths
  // The second flag, which says that lists follow, is present only when the first enables scaling
  // lists.
  if (bits.flag() && bits.flag()) skip_hevc_scaling_lists(bits);
  bits.skip(2);       // amp_enabled_flag, sample_adaptive_offset_enabled_flag
  if (bits.flag()) {  // pcm_enabled_flag
    bits.skip(8);     // pcm sample bit depths
    bits.ue();
    bits.ue();
    bits.skip(1);
  }
  skip_short_term_sets(bits, bits.ue(64));
  if (bits.flag()) {  // long_term_ref_pics_present_flag
    const std::uint32_t long_term = bits.ue(32);
    for (std::uint32_t i = 0; i < long_term && !bits.failed(); ++i) bits.skip(poc_lsb_bits + 1);
  }
  bits.skip(2);  // sps_temporal_mvp_enabled_flag, strong_intra_smoothing_enabled_flag
  if (bits.flag()) read_vui_colour(bits, facts);
  return facts;
}

}  // namespace detail

std::string hevc_profile_name(const HevcProfile& p) {
  int idc = p.profile_idc;
  // A stream may name its profile by a compatibility flag alone.
  for (int j = 1; idc == 0 && j < 32; ++j) {
    // The loop stops at the first flag set, so the lowest profile wins: 0x60000000 sets flags 1
    // and 2 and gives "main".
    if (p.compatibility >> (31 - j) & 1u) idc = j;
  }
  if (idc == 1) return "main";
  if (idc == 2) return "main10";
  if (idc == 3) return "mainstillpicture";
  if (idc != 4 || p.max_monochrome) return {};
  // The flags are upper limits, and a stream limited to 8 bits sets the wider ones too, so the
  // tightest is tested first. The chroma flags below follow the same order, 4:2:0 before 4:2:2.
  const int depth = p.max_8bit ? 8 : p.max_10bit ? 10 : p.max_12bit ? 12 : 16;
  const std::string intra = p.one_picture_only ? "-stillpicture" : p.intra ? "-intra" : "";
  if (p.max_420chroma) {
    if (depth == 16 || p.one_picture_only) return {};
    return (depth == 8 ? "main" : "main" + std::to_string(depth)) + intra;
  }
  if (p.max_422chroma) {
    if (depth == 16 || p.one_picture_only) return {};
    // There is no 8-bit name for 4:2:2, so 8-bit streams take the 10-bit one.
    return "main422-" + std::to_string(depth == 8 ? 10 : depth) + intra;
  }
  if (depth == 16) return p.intra || p.one_picture_only ? "main444-16" + intra : std::string();
  if (p.one_picture_only && depth != 8) return {};
  // The depth is part of the name only without a suffix: "main444-8", but "main444-intra".
  if (depth == 8) return intra.empty() ? "main444-8" : "main444" + intra;
  return "main444-" + std::to_string(depth) + intra;
}

std::string hevc_level_name(int level_idc) {
  // A step of 0.1 in the level is 3 here: 93 is 3 * 30 + 3 and gives "3.1", while 100 is no
  // multiple of 3 and gives nothing.
  if (level_idc <= 0 || level_idc % 3 != 0) return {};
  std::string name = std::to_string(level_idc / 30);
  if (level_idc % 30 != 0) (name += '.') += std::to_string(level_idc % 30 / 3);
  return name;
}

}  // namespace corvalin
