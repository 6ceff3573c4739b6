// x265's names for the profile and level an HEVC sequence parameter set gives
// (the set itself is read by read_sequence_parameter_set).
#pragma once

#include <string>

namespace corvalin {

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
