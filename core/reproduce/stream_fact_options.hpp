// The options the stream's parameter sets tell (profile, level, colour) where
// the settings do not: only what the encoder would not choose itself.
#pragma once

#include "core/reproduce.hpp"
#include "core/reproduce/values.hpp"
#include "core/stream_facts.hpp"

namespace corvalin::reproduce_parts {

// Sets out's profile, level, bit depth, chroma format and colour from facts,
// once the options are read; nothing when facts is nullptr (a paste).
void apply_facts(Reproduction& out, const Values& values, const StreamFacts* facts);

}  // namespace corvalin::reproduce_parts
