// The sequence parameter set of an H.264 or HEVC stream, read into the facts
// that an encoder's settings text leaves out. One NAL unit in, as it stands in
// the stream (header included, emulation-prevention bytes still in).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/stream_facts.hpp"

namespace corvalin {

// The NAL unit's payload with every emulation-prevention byte removed: a 0x03
// that follows two zero bytes is dropped, and the zero count starts afresh
// behind it. "\0\0\3\1" -> "\0\0\1"; "\0\0\3\0\0\3" -> "\0\0\0\0".
[[nodiscard]] std::string without_emulation_prevention(std::string_view nal);

// Whether the NAL unit with this header is a sequence parameter set (H.264
// type 7; HEVC type 33 of layer 0).
[[nodiscard]] bool is_sequence_parameter_set(VideoCodec codec, std::string_view nal);

// The facts of one sequence parameter set NAL unit; nullopt for another NAL
// unit or one that ends (or turns invalid) before its bit depths and chroma
// format are read. What comes after them is read as far as it goes: width and
// height stay 0 unless the picture size and cropping are read and the
// cropping leaves a picture; the SAR, range and colour stay unset unless
// their VUI fields are read whole. Every read is checked against the end;
// counts above what the standard allows end the reading as invalid.
[[nodiscard]] std::optional<StreamFacts> read_sequence_parameter_set(VideoCodec codec,
                                                                     std::string_view nal);

// x264's --profile name for an H.264 profile_idc: "baseline" (66), "main"
// (77), "high" (100), "high10" (110), "high422" (122), "high444" (244); empty
// for profiles x264 does not write.
[[nodiscard]] std::string h264_profile_name(int profile_idc);
// x264's --level for an H.264 level_idc: "4.1" for 41, "3" for 30; "1b" for
// 11 with constraint_set3 in the Baseline, Main and Extended profiles, and for
// 9 in the others. Empty for a value that names no level.
[[nodiscard]] std::string h264_level_name(int profile_idc, int level_idc, bool constraint_set3);

// The HEVC general profile_tier_level fields that decide x265's --profile.
struct HevcProfile {
  int profile_idc = 0;         // general_profile_idc
  unsigned compatibility = 0;  // general_profile_compatibility_flag[j], bit 31 - j
  bool max_12bit = false;      // the format range extensions' constraint flags
  bool max_10bit = false;
  bool max_8bit = false;
  bool max_422chroma = false;
  bool max_420chroma = false;
  bool max_monochrome = false;
  bool intra = false;
  bool one_picture_only = false;
};
// x265's --profile name: "main", "main10", "mainstillpicture", and for the
// format range extensions from their constraint flags "main12", "main422-10",
// "main444-8", "main10-intra", "main444-stillpicture"... Empty for profiles
// x265 does not write (monochrome, screen content, ...).
[[nodiscard]] std::string hevc_profile_name(const HevcProfile& profile);
// x265's --level-idc for an HEVC general_level_idc (30 times the level):
// "4.1" for 123, "5" for 150. Empty for a value that names no level.
[[nodiscard]] std::string hevc_level_name(int level_idc);

}  // namespace corvalin
