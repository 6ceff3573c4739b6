// Text operations of the settings processing.
//
// A text is any sequence of bytes (std::string / std::string_view); byte 0 is an
// ordinary byte everywhere. Positions are 1-based and 0 means "not found", so a
// caller's "position - 1" is -1 and is clamped by text_left/text_mid as stated.
// Every operation is linear in the sizes of its arguments.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvalin {

using TextPos = std::int64_t;

// 1-based position of the leftmost occurrence of needle in text; 0 when it does
// not occur, when either is empty, or when needle is longer than text.
// text_find("=", "ref=3 ") == 4; text_find("aa", "aaa") == 1.
[[nodiscard]] TextPos text_find(std::string_view needle, std::string_view text);

// Up to count bytes from position start. Empty for count <= 0 or start > size.
// A start below 1 counts as 1 without shortening count: text_mid("abc", -3, 2) == "ab".
[[nodiscard]] std::string_view text_mid(std::string_view text, TextPos start, TextPos count);

// text_mid(text, 1, count).
[[nodiscard]] std::string_view text_left(std::string_view text, TextPos count);

// Removes min(count, size - start + 1) bytes from position start. Does nothing for
// start < 1, start > size or count <= 0.
void text_delete(std::string& text, TextPos start, TextPos count);

// Without leading and trailing bytes 0..32; bytes 33..255 (0x80 included) stay.
[[nodiscard]] std::string_view text_trim(std::string_view text);
// As text_trim, at the end only.
[[nodiscard]] std::string_view text_trim_right(std::string_view text);

// Every occurrence of old_text replaced by new_text, left to right, without
// overlaps and without searching the inserted text. An empty old_text replaces
// nothing. text_replace_all("aaa", "aa", "b") == "ba".
[[nodiscard]] std::string text_replace_all(std::string_view text, std::string_view old_text,
                                           std::string_view new_text);

// The byte at 1-based position; position size + 1 gives byte 0. Other positions
// are outside the contract and also give byte 0.
[[nodiscard]] char text_byte_at(std::string_view text, TextPos position);

// The bytes after the last backslash or colon; the whole path when it has neither.
// A slash is no separator: file_name_part("clips/a.265") == "clips/a.265".
[[nodiscard]] std::string_view file_name_part(std::string_view path);

// Each line followed by CR LF, the last one included; no lines give "".
[[nodiscard]] std::string lines_to_text(std::span<const std::string_view> lines);

}  // namespace corvalin
