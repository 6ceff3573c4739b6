// What corvalin-cli prints for one input, per output format.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/output_sink.hpp"

namespace corvalin::cli {

enum class Format { lines, display, text, excel, param, json, csv };

// Every format by its name on the command line, in the order the help lists them.
inline const std::vector<std::pair<std::string, Format>> format_names{
    {"lines", Format::lines}, {"display", Format::display}, {"text", Format::text},
    {"excel", Format::excel}, {"param", Format::param},     {"json", Format::json},
    {"csv", Format::csv}};

// The format of a name in format_names; nullopt for anything else.
[[nodiscard]] std::optional<Format> format_from_name(std::string_view name);

// JSON strings are Unicode; every byte becomes the code point of its value,
// so the original bytes can be recovered exactly from the output.
[[nodiscard]] std::string latin1_to_utf8(std::string_view bytes);

// Writes what corvalin-cli prints for one settings text: its entries (sorted
// as the window sorts them when `sorted`) in the format's text, or its display
// text. json is one object and a LF: {"source":...,"display":...,"items":[...]},
// each byte as the character U+0000..U+00FF of the same number.
//
// The output goes out in pieces as it is made, and the text's own buffer holds
// the items: memory stays about the size of the text (and one offset per entry
// when sorted), however many entries a paste of gigabytes has.
void write_settings(ByteSink& out, Format format, bool sorted, std::string_view source,
                    std::string settings_text);

}  // namespace corvalin::cli
