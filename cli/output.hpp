// The output formats by their names on the command line; the texts are the
// core's renderers (core/render_settings.hpp).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/render_settings.hpp"

namespace corvalin::cli {

using corvalin::Format;

// Every format by its name on the command line, in the order the help lists them.
inline const std::vector<std::pair<std::string, Format>> format_names{
    {"lines", Format::lines}, {"display", Format::display}, {"text", Format::text},
    {"excel", Format::excel}, {"param", Format::param},     {"json", Format::json},
    {"csv", Format::csv}};

// The format of a name in format_names; nullopt for anything else.
[[nodiscard]] std::optional<Format> format_from_name(std::string_view name);

}  // namespace corvalin::cli
