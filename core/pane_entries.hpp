// The right pane's entries of a parse result, and the plain-lines text of them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/parse.hpp"

namespace corvalin {

// pane_entry of every entry_item (core/version_forms.hpp), in parse order,
// or stably sorted by entry_less when sorted is true. The views refer to items' buffer.
[[nodiscard]] std::vector<std::string_view> pane_entries(const ParameterItems& items, bool sorted);

// Each entry without its one trailing space (where it has one), escaped by the
// line rule (core/line_escape.hpp), then LF: every entry is one line for the
// tools that read them, and unescaping the line gives its exact bytes.
// "ref=3 ", "wpp" -> "ref=3\nwpp\n"; "a\nb " -> "a\\nb\n"; "C:\\x" -> "C:\\\\x\n".
[[nodiscard]] std::string entries_as_lines(std::span<const std::string_view> entries);

}  // namespace corvalin
