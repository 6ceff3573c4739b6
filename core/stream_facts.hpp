// What a stream's parameter sets say about it and the settings text does not:
// an x264 string names no profile, level, bit depth or colour, and an x265
// string names some of them only. Read from the first sequence parameter set
// (H.264 SPS with its VUI; HEVC VPS/SPS with profile, tier and level and VUI),
// wherever the file keeps it: in the raw stream, or in the container's decoder
// configuration (MP4 avcC/hvcC, Matroska CodecPrivate), or in the stream of a
// TS or AVI.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvalin {

enum class VideoCodec { h264, hevc };

struct StreamFacts {
  VideoCodec codec = VideoCodec::h264;
  // The profile as the encoders' --profile spells it: "baseline", "main",
  // "high", "high10", "high422", "high444" (x264); "main", "main10",
  // "main12", "main422-10", "main444-8", "mainstillpicture"... (x265).
  // Empty when the stream's profile has no such name.
  std::string profile;
  // The level as --level spells it: "3", "4.1", "5.1", "1b".
  std::string level;
  bool high_tier = false;  // HEVC only
  int bit_depth_luma = 8;
  int bit_depth_chroma = 8;
  // 0 = 4:0:0, 1 = 4:2:0, 2 = 4:2:2, 3 = 4:4:4.
  int chroma_format_idc = 1;
  // The coded picture after the conformance window / frame cropping; 0 when
  // the parameter set could not be read that far.
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // The sample aspect ratio from the VUI (--sar); 0:0 when the stream does
  // not say, as aspect_ratio_idc 0 (unspecified) also says.
  std::uint32_t sar_width = 0;
  std::uint32_t sar_height = 0;
  // The VUI's colour description and range, where the stream writes them
  // (ISO/IEC 23091-2 code points).
  std::optional<int> colour_primaries;
  std::optional<int> transfer_characteristics;
  std::optional<int> matrix_coefficients;
  std::optional<bool> full_range;
};

}  // namespace corvalin
