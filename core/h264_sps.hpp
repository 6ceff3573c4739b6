// x264's names for the profile and level an H.264 sequence parameter set
// gives (the set itself is read by read_sequence_parameter_set).
#pragma once

#include <string>

namespace corvalin {

// x264's --profile name for an H.264 profile_idc: "baseline" (66), "main"
// (77), "high" (100), "high10" (110), "high422" (122), "high444" (244); empty
// for profiles x264 does not write.
[[nodiscard]] std::string h264_profile_name(int profile_idc);
// x264's --level for an H.264 level_idc: "4.1" for 41, "3" for 30; "1b" for
// 11 with constraint_set3 in the Baseline, Main and Extended profiles, and for
// 9 in the others. Empty for a value that names no level.
[[nodiscard]] std::string h264_level_name(int profile_idc, int level_idc, bool constraint_set3);

}  // namespace corvalin
