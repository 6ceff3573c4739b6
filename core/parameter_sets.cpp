#include "core/parameter_sets.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

namespace corvalin {
namespace {

// Reads bits MSB first from bytes whose emulation prevention is undone. A read
// past the end, or an exp-Golomb code longer than 32 bits, sets failed() and
// gives 0; every later read gives 0 too, so a caller checks once per stage.
class BitReader {
 public:
  explicit BitReader(std::string_view bytes) : bytes_(bytes) {}

  [[nodiscard]] bool failed() const { return failed_; }
  void fail() { failed_ = true; }

  std::uint32_t bits(int count) {
    std::uint32_t value = 0;
    if (failed_ || static_cast<std::uint64_t>(count) > bits_left()) {
      failed_ = true;
      return 0;
    }
    for (int i = 0; i < count; ++i) {
      const auto byte = static_cast<unsigned char>(bytes_[at_ >> 3]);
      value = value << 1 | ((byte >> (7 - (at_ & 7))) & 1u);
      ++at_;
    }
    return value;
  }
  bool flag() { return bits(1) != 0; }
  void skip(std::uint64_t count) {
    if (failed_ || count > bits_left()) {
      failed_ = true;
      return;
    }
    at_ += count;
  }

  // ue(v): at most 31 leading zeros, so the value fits 32 bits.
  std::uint32_t ue() {
    int zeros = 0;
    while (!failed_ && bits(1) == 0) {
      if (++zeros > 31) failed_ = true;
    }
    if (failed_) return 0;
    const std::uint64_t value = (std::uint64_t{1} << zeros) - 1 + bits(zeros);
    return failed_ ? 0 : static_cast<std::uint32_t>(value);
  }
  // ue(v) that must not exceed limit; a larger value fails the read.
  std::uint32_t ue(std::uint32_t limit) {
    const std::uint32_t value = ue();
    if (value > limit) failed_ = true;
    return failed_ ? 0 : value;
  }
  std::int64_t se() {
    const std::uint32_t code = ue();
    return code % 2 == 1 ? static_cast<std::int64_t>(code / 2) + 1
                         : -static_cast<std::int64_t>(code / 2);
  }

 private:
  [[nodiscard]] std::uint64_t bits_left() const {
    return static_cast<std::uint64_t>(bytes_.size()) * 8 - at_;
  }

  std::string_view bytes_;
  std::uint64_t at_ = 0;
  bool failed_ = false;
};

// The cropped size, or 0x0 when the cropping leaves no picture or the size
// does not fit 32 bits.
void set_size(StreamFacts& facts, std::uint64_t width, std::uint64_t height, std::uint64_t crop_x,
              std::uint64_t crop_y) {
  constexpr std::uint64_t most = std::numeric_limits<std::uint32_t>::max();
  if (crop_x >= width || crop_y >= height || width - crop_x > most || height - crop_y > most) {
    return;
  }
  facts.width = static_cast<std::uint32_t>(width - crop_x);
  facts.height = static_cast<std::uint32_t>(height - crop_y);
}

// The VUI's fields up to the colour description, which stand in the same order
// in H.264 and HEVC.
void read_vui_colour(BitReader& bits, StreamFacts& facts) {
  if (bits.flag()) {  // aspect_ratio_info_present_flag
    const std::uint32_t idc = bits.bits(8);
    // Table E-1: the fixed ratios 1..16; 255 is Extended_SAR.
    static constexpr std::uint32_t ratios[17][2] = {
        {0, 0},   {1, 1},   {12, 11}, {10, 11}, {16, 11},  {40, 33}, {24, 11}, {20, 11}, {32, 11},
        {80, 33}, {18, 11}, {15, 11}, {64, 33}, {160, 99}, {4, 3},   {3, 2},   {2, 1}};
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

void skip_h264_scaling_list(BitReader& bits, int size) {
  std::int64_t last = 8;
  std::int64_t next = 8;
  for (int j = 0; j < size && !bits.failed(); ++j) {
    if (next != 0) {
      const std::int64_t delta = bits.se();
      if (delta < -128 || delta > 127) bits.fail();
      next = (last + delta + 256) % 256;
    }
    last = next == 0 ? last : next;
  }
}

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

std::optional<StreamFacts> read_h264(BitReader& bits) {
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
      const int lists = facts.chroma_format_idc != 3 ? 8 : 12;
      for (int i = 0; i < lists && !bits.failed(); ++i) {
        if (bits.flag()) skip_h264_scaling_list(bits, i < 6 ? 16 : 64);
      }
    }
  }
  if (bits.failed()) return std::nullopt;
  facts.profile = h264_profile_name(static_cast<int>(profile_idc));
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
  set_size(facts, width_mbs * 16, height_units * 16 * fields, unit_x * (crop[0] + crop[1]),
           unit_y * (crop[2] + crop[3]));
  if (bits.flag()) read_vui_colour(bits, facts);
  return facts;
}

void skip_hevc_scaling_lists(BitReader& bits) {
  for (int size_id = 0; size_id < 4; ++size_id) {
    for (int matrix_id = 0; matrix_id < 6 && !bits.failed(); matrix_id += size_id == 3 ? 3 : 1) {
      if (!bits.flag()) {  // scaling_list_pred_mode_flag
        bits.ue(5);        // scaling_list_pred_matrix_id_delta
        continue;
      }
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
      for (std::uint32_t j = 0; j <= previous_deltas && !bits.failed(); ++j) {
        const bool used = bits.flag();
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
    if (deltas > 32) bits.fail();
    previous_deltas = deltas;
  }
}

std::optional<StreamFacts> read_hevc(BitReader& bits) {
  StreamFacts facts;
  facts.codec = VideoCodec::hevc;
  bits.skip(16);                                  // the NAL unit header
  bits.skip(4);                                   // sps_video_parameter_set_id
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
  bool profile_present[8] = {};
  bool level_present[8] = {};
  for (std::uint32_t i = 0; i < sub_layers; ++i) {
    profile_present[i] = bits.flag();
    level_present[i] = bits.flag();
  }
  if (sub_layers > 0) bits.skip(2 * (8 - std::uint64_t{sub_layers}));
  for (std::uint32_t i = 0; i < sub_layers; ++i) {
    bits.skip((profile_present[i] ? 88 : 0) + (level_present[i] ? 8 : 0));
  }
  bits.ue(15);  // sps_seq_parameter_set_id
  facts.chroma_format_idc = static_cast<int>(bits.ue(3));
  const bool separate_planes = facts.chroma_format_idc == 3 && bits.flag();
  const std::uint64_t width = bits.ue();
  const std::uint64_t height = bits.ue();
  std::uint64_t window[4] = {0, 0, 0, 0};
  if (bits.flag()) {  // conformance_window_flag
    for (std::uint64_t& side : window) side = bits.ue();
  }
  facts.bit_depth_luma = static_cast<int>(bits.ue(8)) + 8;
  facts.bit_depth_chroma = static_cast<int>(bits.ue(8)) + 8;
  if (bits.failed()) return std::nullopt;
  facts.profile = hevc_profile_name(profile);
  facts.level = hevc_level_name(static_cast<int>(level_idc));
  const int chroma = separate_planes ? 0 : facts.chroma_format_idc;
  const std::uint64_t unit_x = chroma == 1 || chroma == 2 ? 2 : 1;
  const std::uint64_t unit_y = chroma == 1 ? 2 : 1;
  set_size(facts, width, height, unit_x * (window[0] + window[1]),
           unit_y * (window[2] + window[3]));

  const std::uint32_t poc_lsb_bits = bits.ue(12) + 4;
  const bool ordering_for_all = bits.flag();  // sps_sub_layer_ordering_info_present_flag
  for (std::uint32_t i = ordering_for_all ? 0 : sub_layers; i <= sub_layers; ++i) {
    bits.ue();  // max_dec_pic_buffering_minus1
    bits.ue();  // max_num_reorder_pics
    bits.ue();  // max_latency_increase_plus1
  }
  for (int i = 0; i < 6; ++i) bits.ue();  // block sizes and transform depths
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

}  // namespace

std::string without_emulation_prevention(std::string_view nal) {
  std::string out;
  out.reserve(nal.size());
  int zeros = 0;
  for (const char c : nal) {
    if (zeros >= 2 && c == '\x03') {
      zeros = 0;
      continue;
    }
    zeros = c == '\0' ? zeros + 1 : 0;
    out.push_back(c);
  }
  return out;
}

bool is_sequence_parameter_set(VideoCodec codec, std::string_view nal) {
  if (nal.empty()) return false;
  const auto b0 = static_cast<unsigned char>(nal[0]);
  if (codec == VideoCodec::h264) return (b0 & 0x9f) == 7;
  // HEVC: forbidden bit 0, type 33, layer id 0 (its top bit is b0's last).
  return nal.size() >= 2 && b0 == 33 << 1 && (static_cast<unsigned char>(nal[1]) & 0xf8) == 0;
}

std::optional<StreamFacts> read_sequence_parameter_set(VideoCodec codec, std::string_view nal) {
  if (!is_sequence_parameter_set(codec, nal)) return std::nullopt;
  const std::string payload = without_emulation_prevention(nal);
  BitReader bits(payload);
  return codec == VideoCodec::h264 ? read_h264(bits) : read_hevc(bits);
}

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
  const bool level_1b =
      level_idc == 9 || (level_idc == 11 && constraint_set3 &&
                         (profile_idc == 66 || profile_idc == 77 || profile_idc == 88));
  if (level_1b) return "1b";
  // Table A-1's levels; anything else names none.
  static constexpr int levels[] = {10, 11, 12, 13, 20, 21, 22, 30, 31, 32,
                                   40, 41, 42, 50, 51, 52, 60, 61, 62};
  if (std::find(std::begin(levels), std::end(levels), level_idc) == std::end(levels)) return {};
  std::string name = std::to_string(level_idc / 10);
  // Appended piece by piece: GCC 12 takes "." + std::string for an overlapping copy.
  if (level_idc % 10 != 0) (name += '.') += std::to_string(level_idc % 10);
  return name;
}

std::string hevc_profile_name(const HevcProfile& p) {
  int idc = p.profile_idc;
  // A stream may name its profile by a compatibility flag alone.
  for (int j = 1; idc == 0 && j < 32; ++j) {
    if (p.compatibility >> (31 - j) & 1u) idc = j;
  }
  if (idc == 1) return "main";
  if (idc == 2) return "main10";
  if (idc == 3) return "mainstillpicture";
  if (idc != 4 || p.max_monochrome) return {};
  const int depth = p.max_8bit ? 8 : p.max_10bit ? 10 : p.max_12bit ? 12 : 16;
  const std::string intra = p.one_picture_only ? "-stillpicture" : p.intra ? "-intra" : "";
  if (p.max_420chroma) {
    if (depth == 16 || p.one_picture_only) return {};
    return (depth == 8 ? "main" : "main" + std::to_string(depth)) + intra;
  }
  if (p.max_422chroma) {
    if (depth == 16 || p.one_picture_only) return {};
    return "main422-" + std::to_string(depth == 8 ? 10 : depth) + intra;
  }
  if (depth == 16) return p.intra || p.one_picture_only ? "main444-16" + intra : std::string();
  if (p.one_picture_only && depth != 8) return {};
  if (depth == 8) return intra.empty() ? "main444-8" : "main444" + intra;
  return "main444-" + std::to_string(depth) + intra;
}

std::string hevc_level_name(int level_idc) {
  if (level_idc <= 0 || level_idc % 3 != 0) return {};
  std::string name = std::to_string(level_idc / 30);
  if (level_idc % 30 != 0) (name += '.') += std::to_string(level_idc % 30 / 3);
  return name;
}

}  // namespace corvalin
