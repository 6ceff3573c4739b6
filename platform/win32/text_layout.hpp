// Where the left pane's text breaks into screen lines. Kept apart from the
// window so that the rule is one pass over the bytes: the system's edit
// control lays a long wrapped paragraph out in far more than linear time,
// which froze the window for minutes on a large paste.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace platform::win32 {

// The advance in pixels of each byte in the pane's font.
using ByteWidths = std::array<int, 256>;

// The offsets at which the screen lines of text start, the first always 0.
// A line ends after LF (a CR LF pair is one break). With wrap_width > 0 a
// line also ends after the last run of spaces that keeps it within
// wrap_width pixels (spaces themselves never push a line over), and a word
// wider than the whole line breaks where it reaches the edge, one byte per
// line at the least. Text ending in a break has an empty last line. Linear
// in the text.
[[nodiscard]] std::vector<std::size_t> line_starts(std::string_view text, const ByteWidths& widths,
                                                   int wrap_width);
// The same a part at a time: starts holds what was found so far ({0} at
// first), its last entry the start of a line whose end is not known yet.
// Lays out from there and appends, until a line starts behind `until` or the
// text ends; true when it ended. A line's breaks depend only on the text from
// its start, so the parts join up to what line_starts gives.
bool extend_line_starts(std::string_view text, const ByteWidths& widths, int wrap_width,
                        std::vector<std::size_t>& starts, std::size_t until);

// The end of the drawn part of the line [start, end): before its CR LF or LF.
[[nodiscard]] std::size_t drawn_end(std::string_view text, std::size_t start, std::size_t end);

// The screen line that holds offset (the later one where a line starts).
[[nodiscard]] std::size_t line_of(const std::vector<std::size_t>& starts, std::size_t offset);

}  // namespace platform::win32
