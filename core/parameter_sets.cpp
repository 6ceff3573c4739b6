// The NAL unit utilities and the choice of sequence parameter set reader;
// the readers are core/h264_sps.cpp and core/hevc_sps.cpp.
#include "core/parameter_sets.hpp"

#include "core/sps_detail.hpp"

namespace corvalin {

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
  detail::BitReader bits(payload);
  return codec == VideoCodec::h264 ? detail::read_h264_sps(bits) : detail::read_hevc_sps(bits);
}

}  // namespace corvalin
