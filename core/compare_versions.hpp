// What a comparison of two encoder versions' settings owes to the versions:
// the keys one side lacks because its version never writes them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/compare.hpp"
#include "core/explain.hpp"

namespace corvalin {

// One line per row that only one side holds, where that side's encoder
// version (the preset table its explanation took) writes the key and the
// other side's writes no such key at all: "hist-threshold: x265 3.5 writes
// it, x265 3.6 does not". A key neither version writes unasked (zones, say)
// gets none. Nothing when the two were explained with the same table or with
// none. In the rows' order.
[[nodiscard]] std::vector<std::string> version_notes(std::span<const CompareRow> rows,
                                                     const Explanation& a, const Explanation& b);

// The notes as the compare window's status line says them: each escaped by
// the line rule (core/line_escape.hpp), as --diff writes it on standard
// error, joined by "; ". Empty without notes.
[[nodiscard]] std::string version_notes_line(std::span<const std::string> notes);

// The same notes one to a line, joined by LF, for the tip that shows the
// status line whole where the window's width cuts it.
[[nodiscard]] std::string version_notes_lines(std::span<const std::string> notes);

}  // namespace corvalin
