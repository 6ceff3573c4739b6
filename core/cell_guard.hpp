// The one rule that keeps a spreadsheet from evaluating a cell Corvalin
// writes (every TAB, CSV and excel cell of corvalin-cli and of the windows'
// Copy): a cell that starts with "=", "+", "-", "@", TAB or CR, as a formula
// does, is written behind an apostrophe so that it shows as the text it is;
// so is a cell that starts with an apostrophe, so that taking one leading
// apostrophe off always gives the cell back. A cell that is wholly a number
// ("-3", "+1.5", "-2e3", spaces behind it allowed) stays as it is: a
// spreadsheet reads it as that number and evaluates nothing; so does a sign
// alone ("-", the name of standard input; spaces behind it allowed).
// "=1+1" -> "'=1+1"; "-1:-1" -> "'-1:-1"; "'a" -> "''a"; "-3" -> "-3".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvalin {

// Whether the cell is written behind an apostrophe. Of a cell holding TAB,
// CR or LF, the part in front of the first one is the cell.
[[nodiscard]] bool needs_guard(std::string_view cell);

// Appends the bytes of a cell as they are (the window's excel copies), each
// part behind a TAB, CR or LF guarded as a cell too: a spreadsheet given the
// text starts a new cell there. "1\t=2" -> "1\t'=2".
void append_guarded(std::string& out, std::string_view cell);
// The same into room for at least guarded_size_bound(cell) bytes; gives the
// end of what it wrote.
char* write_guarded(char* out, std::string_view cell);
[[nodiscard]] std::size_t guarded_size_bound(std::string_view cell);

// Appends the cell's bytes escaped by the line rule (core/line_escape.hpp),
// guarded as the escaped text reads: what a cell of Corvalin's own TAB and
// CSV formats holds. "=1\n" -> "'=1\\n"; "\t=1" -> "\\t=1".
void append_escaped_cell(std::string& out, std::string_view bytes);

// The cell a guarded cell without TAB, CR or LF stands for: without its one
// leading apostrophe.
[[nodiscard]] std::string_view unguarded(std::string_view cell);

}  // namespace corvalin
