// Settings that a container's tag holds as a command line (Matroska's
// ENCODER_SETTINGS and ENCODER_OPTIONS): as a settings text that parse() takes,
// the arguments as entries the way a pasted command line gives them.
#pragma once

#include <string>
#include <string_view>

namespace corvalin {

// "version:v3.6.0 --cpu-used=8 --limit=3" (aomenc's) in ENCODER_SETTINGS:
// "aomenc v3.6.0 - ENCODER_SETTINGS tag - options: cpu-used=8 limit=3";
// "--preset slow --crf 18": "ENCODER_SETTINGS tag - options: preset=slow crf=18".
// A value that holds options_marker is an encoder's own settings string and
// stays as it is. Linear in the value's size.
[[nodiscard]] std::string tag_settings_text(std::string_view tag_name, std::string_view value);

}  // namespace corvalin
