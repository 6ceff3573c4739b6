// The one escaping rule of Corvalin's own line and cell formats (the lines
// format, --diff as text and as rows, --explain, --table, --sheet): every
// value stays on one line and in one cell, and the exact bytes come back.
//   backslash -> \\   LF -> \n   CR -> \r   TAB -> \t
//   any other byte below 0x20 (byte 0 included) -> \xHH, two upper-case hex digits
// Every other byte, 0x7F and 0x80-0xFF included, stands for itself.
// "a\tb" -> "a\\tb"; "C:\\x" -> "C:\\\\x"; "\x01" -> "\\x01".
// The window's copy formats (text, excel, param, display) and JSON do not
// use it: they keep their bytes as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvalin {

// Whether escaping changes the bytes: false for most settings values.
[[nodiscard]] bool needs_escape(std::string_view bytes);

// Appends the escaped form of bytes to out.
void append_escaped(std::string& out, std::string_view bytes);

[[nodiscard]] std::string escaped(std::string_view bytes);

// The bytes an escaped text stands for; nullopt when it holds a backslash
// that starts none of the escapes above, or a raw byte that escaping never
// leaves (below 0x20).
[[nodiscard]] std::optional<std::string> unescaped(std::string_view text);

}  // namespace corvalin
