// What corvalin-cli --explain prints for one input.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/output.hpp"
#include "cli/output_sink.hpp"

namespace corvalin::cli {

// lines: corvalin::explanation_text. json: one object and a LF,
// {"source":...,"encoder":"x264"|"x265"|null,"preset":...|null,"tune":...|null,
// "exact":true|false,"changed":[{"key":...,"value":...,"preset_value":...|null}],
// "context_left_out":N}, bytes as latin1_to_utf8 gives them. The other
// formats are not explanations: empty.
[[nodiscard]] std::string render_explanation(Format format, std::string_view source,
                                             std::string_view settings_text,
                                             std::span<const std::string_view> entries);

// Parses settings_text into its pane entries (sorted as the window sorts them
// when `sorted`) and writes render_explanation of them.
// A failed write throws WriteError.
void write_explanation(ByteSink& out, Format format, bool sorted, std::string_view source,
                       std::string_view settings_text);

}  // namespace corvalin::cli
