// The texts of an explanation of loaded settings (core/explain.hpp).
#pragma once

#include <string>

#include "core/loaded_settings.hpp"
#include "core/render_settings.hpp"

namespace corvalin {

// One object and LF: {"source":...,"encoder":"x264"|"x265"|null,"preset":...|
// null,"tune":...|null,"exact":true|false,"changed":[{"key":...,"value":...,
// "preset_value":...|null}],"context_left_out":N}, bytes as the JSON writer
// gives them. The settings' entries must be listed (list_entries).
[[nodiscard]] std::string explanation_as_json(const LoadedSettings& settings);

// Format::lines: explanation_text; Format::json: explanation_as_json; the
// other formats are not explanations: empty. Lists the entries when they are not.
[[nodiscard]] std::string render_explanation(LoadedSettings& settings, Format format);

}  // namespace corvalin
