// The one JSON writer of the program's outputs. Settings are bytes, JSON
// strings are Unicode: every byte becomes the code point of its value
// (U+0000..U+00FF, two bytes of UTF-8 from 0x80 on), so the original bytes can
// be recovered exactly. Strings are escaped as nlohmann::json writes them
// (\" \\ \b \f \n \r \t, other bytes below 0x20 as \u00XX), objects without
// spaces, so the outputs read as that library's dump() of the same values.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/byte_sink.hpp"

namespace corvalin::json {

// The inside of a JSON string of the bytes: "a\"\xe9" -> a\"Ã© (C3 A9).
void append_chars(std::string& out, std::string_view bytes);
// The same in quotes.
void append_string(std::string& out, std::string_view bytes);
// A string, or null for nullopt.
void append_string_or_null(std::string& out, std::optional<std::string_view> bytes);
// "name": with a comma in front unless `first`.
void append_key(std::string& out, std::string_view name, bool first = false);

// append_chars of bytes of any size, written in pieces of bounded size.
void write_chars(ByteSink& out, std::string_view bytes);

}  // namespace corvalin::json
