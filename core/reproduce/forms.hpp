// What the encoder form cannot give for the version that made the encode.
#pragma once

#include <string_view>

#include "core/reproduce.hpp"

namespace corvalin::reproduce_parts {

// Notes, for the encoder form, each option it would add that out.encoder_lacks
// names (the version's program does not take it); version names that version
// in the reason.
void note_options_not_taken(Reproduction& out, std::string_view version);

}  // namespace corvalin::reproduce_parts
