// The lines that name a file among the output of many (corvalin-cli with
// several FILEs or -r): the header in front of each file's output, and the
// line that tells where a file's settings were found. `name` is the source
// as messages name it: a path quoted by quote_path, or "standard input".
#pragma once

#include <string>
#include <string_view>

#include "core/settings_source.hpp"

namespace corvalin {

// "==> NAME <==" LF, with an empty line in front unless it is the first.
[[nodiscard]] std::string file_header(std::string_view name, bool first);

// "NAME: PLACE" LF, PLACE as describe_source gives it ("none" when none).
[[nodiscard]] std::string source_line(std::string_view name, const SettingsSource& place);

}  // namespace corvalin
