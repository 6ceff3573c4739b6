// What corvalin-cli --explain prints for one input.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/output.hpp"

namespace corvalin::cli {

// lines: corvalin::explanation_text. json: one object and a LF,
// {"source":...,"encoder":"x264"|"x265"|null,"preset":...|null,"tune":...|null,
// "exact":true|false,"changed":[{"key":...,"value":...,"preset_value":...|null}],
// "context_left_out":N}, bytes as latin1_to_utf8 gives them. The other
// formats are not explanations: empty.
[[nodiscard]] std::string render_explanation(Format format, std::string_view source,
                                             std::string_view settings_text,
                                             std::span<const std::string_view> entries);

}  // namespace corvalin::cli
