// What corvalin-cli prints for one input, per output format.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvalin::cli {

enum class Format { lines, display, text, excel, param, json };

// "lines", "display", "text", "excel", "param", "json"; nullopt for anything else.
[[nodiscard]] std::optional<Format> format_from_name(std::string_view name);

// The bytes printed for one input. json is one object and a LF:
// {"source":...,"display":...,"items":[...]}, each byte as the character
// U+0000..U+00FF of the same number.
[[nodiscard]] std::string render(Format format, std::string_view source, std::string_view display,
                                 std::span<const std::string_view> entries);

// JSON strings are Unicode; every byte becomes the code point of its value,
// so the original bytes can be recovered exactly from the output.
[[nodiscard]] std::string latin1_to_utf8(std::string_view bytes);

}  // namespace corvalin::cli
