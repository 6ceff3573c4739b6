// The texts made of compared and lined-up entries: a diff for the terminal,
// rows for a spreadsheet. The window and corvalin-cli both print these.
// corvalin-cli's lines and cells keep every value on its line and in its
// cell by the line rule (core/line_escape.hpp); the window's Copy puts the
// bytes on the clipboard as they are. Every cell, both ways, is guarded
// against a spreadsheet's formulas (core/cell_guard.hpp).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/compare.hpp"

namespace corvalin {

// Which rows a text holds: only those that differ, or all of them.
enum class RowsShown { differences, all };

// How the keys, values and names stand in cells: as they are (the window's
// Copy), or escaped by the line rule (corvalin-cli).
enum class CellBytes { exact, escaped };

// Whether a text that shows `shown` holds the row: the one filter of every
// compared text and of the compare window's list.
[[nodiscard]] bool shown_row(const CompareRow& row, RowsShown shown);

// One LF-ended line per side, each entry as written and escaped: "-" and A's entry, "+"
// and B's; a changed key gives its "-" line, then its "+" line. With
// RowsShown::all a same row adds " " and A's entry, as a unified diff shows
// context. {ref: 3 vs 5, wpp: "no-wpp" vs "wpp"} -> "-ref=3\n+ref=5\n-no-wpp\n+wpp\n".
[[nodiscard]] std::string compare_as_diff(std::span<const CompareRow> rows, RowsShown shown);

// "parameter" TAB name_a TAB name_b CR LF, then per row key TAB A's value TAB
// B's value CR LF, a missing side an empty cell.
[[nodiscard]] std::string compare_as_excel(std::span<const CompareRow> rows,
                                           std::string_view name_a, std::string_view name_b,
                                           RowsShown shown, CellBytes cells);

// One object and LF: {"a":name_a,"b":name_b,"rows":[{"key":...,"a":value or
// null,"b":value or null,"status":"same"|"changed"|"only_a"|"only_b"}]}, bytes
// as the JSON writer gives them (core/json_writer.hpp).
[[nodiscard]] std::string compare_as_json(std::span<const CompareRow> rows, std::string_view name_a,
                                          std::string_view name_b, RowsShown shown);

// "parameter" and the names, TAB-separated, CR LF; then per row its key and one
// value per source, a source without the key an empty cell; every cell
// escaped, so every row has one cell more than there are names. names holds
// one name per source.
[[nodiscard]] std::string lined_up_as_table(const LinedUp& lined,
                                            std::span<const std::string_view> names);

}  // namespace corvalin
