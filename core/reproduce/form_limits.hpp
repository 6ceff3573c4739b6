// What a form's tool sets on its own or cannot take, whatever the options
// say: HandBrakeCLI's own GOP, colour and rate control, and the picture
// buffers ffmpeg and HandBrake reuse.
#pragma once

#include "core/reproduce.hpp"
#include "core/reproduce/values.hpp"

namespace corvalin::reproduce_parts {

// Adds to out's restated values and its notes for one form; called once the
// options and the stream facts are in out.
void apply_form_limits(Reproduction& out, const Values& values);

}  // namespace corvalin::reproduce_parts
