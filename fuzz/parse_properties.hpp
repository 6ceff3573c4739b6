// What parse() must give for every settings text; shared by the targets that
// end in parse().
#pragma once

#include <string_view>

#include "core/parse.hpp"

namespace corvalin::fuzz {

// Runs parse() on the text, aborts on the first property that fails and
// returns the result for further checks.
ParsedSettings checked_parse(std::string_view settings_text);

}  // namespace corvalin::fuzz
