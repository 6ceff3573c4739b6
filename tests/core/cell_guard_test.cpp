/*
 * Checks the apostrophe put in front of cell text that a spreadsheet would evaluate, and that
 * taking it off gives the text back. needs_guard decides for a cell, append_guarded writes it with
 * the guards it needs, and unguarded undoes that for a single cell. append_escaped_cell writes
 * control bytes as backslash sequences and guards by the resulting text.
 */
#include "core/cell_guard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;

// A leading =, @, TAB, CR or apostrophe is guarded whatever follows. A leading + or - is guarded
// unless the sign stands alone or the whole cell is a number, where one space at the end is
// allowed: "-2e-3" stays bare, but "-1:-1" and "-1e" only begin like numbers.
TEST(CellGuard, GuardsWhatASpreadsheetWouldEvaluate) {
  struct Row {
    const char* name;
    std::string cell;
    bool guarded;
  } rows[] = {
      {"formula", "=1+1", true},
      {"hyperlink file name", "=HYPERLINK(\"http://x\",\"y\").264", true},
      {"dde payload in a value", "=cmd|' /C calc'!A0", true},
      {"plus formula", "+SUM(1)", true},
      {"minus formula", "-1+cmd", true},
      {"at function", "@SUM(1+1)", true},
      {"leading TAB", "\tx", true},
      {"leading CR", "\rx", true},
      {"apostrophe, so that taking one off is exact", "'abc", true},
      {"deblock pair", "-1:-1", true},
      {"lone minus, standard input's name", "-", false},
      {"lone plus", "+", false},
      {"lone minus with the space of an excel value", "- ", false},
      {"minus then space", "- 3", true},
      {"sign without digits before exponent", "-e5", true},
      {"exponent without digits", "-1e", true},
      {"negative whole number", "-3", false},
      {"negative fraction", "-1.5", false},
      {"negative with trailing space", "-2 ", false},
      {"plus number", "+3", false},
      {"fraction alone", "-.5", false},
      {"trailing point", "-5.", false},
      {"exponent", "-2e-3", false},
      {"plain value", "crf 18.0", false},
      {"empty", "", false},
      {"equals later", "a=b", false},
      {"space first", " =1", false},
      {"byte 0 first", "\0=1"s, false},
      {"high byte first", "\xff=1", false},
      {"number then byte 0", "-3\0"s, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::needs_guard(row.cell), row.guarded);
    // Text already in the buffer shows that the call appends and leaves what was there alone.
    std::string out = "x";
    corvalin::append_guarded(out, row.cell);
    EXPECT_EQ(out, "x" + std::string(row.guarded ? "'" : "") + row.cell);
    // Dropping the x leaves the cell as written. Just one apostrophe may come off: "'abc" is
    // written as "''abc" and must return as "'abc".
    EXPECT_EQ(corvalin::unguarded(std::string_view(out).substr(1)), row.cell);
  }
}

// A spreadsheet given the window's excel text starts a cell behind every
// TAB, CR and LF inside a value: each such part is guarded as a cell.
TEST(CellGuard, GuardsEveryPartASpreadsheetTakesForACell) {
  struct Row {
    const char* name;
    std::string cell;
    // Each part is judged by itself, so "a\r@b\n+c" gains two apostrophes, and the empty part
    // after a final line feed gains none.
    std::string written;
  } rows[] = {
      {"formula behind a TAB", "1\t=2", "1\t'=2"},
      {"formula behind CR and behind LF", "a\r@b\n+c", "a\r'@b\n'+c"},
      {"number behind a TAB stays", "1\t-3", "1\t-3"},
      {"number in front of a TAB stays", "-3\t=1", "-3\t'=1"},
      {"leading TAB and the formula behind it", "\t=1", "'\t'=1"},
      {"break at the end", "=1\n", "'=1\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string out = "x";
    corvalin::append_guarded(out, row.cell);
    EXPECT_EQ(out, "x" + row.written);
    // The bound must cover a guard for every part: "\t=1" grows from 3 bytes to 5.
    EXPECT_LE(row.written.size(), corvalin::guarded_size_bound(row.cell));
  }
}

// The escaped cell is guarded by what it shows: a TAB or CR written as \t or
// \r starts nothing, any other guarded start stays a guarded start.
TEST(CellGuard, EscapedCellsAreGuardedByTheirText) {
  // Escaping a line feed joins the parts into one cell: "=1\n+1" gets a single guard in front and
  // none before +1. It can also make a guard necessary, as "-3" followed by byte 0x1B no longer
  // reads as a number.
  struct Row {
    const char* name;
    std::string bytes;
    std::string cell;
  } rows[] = {
      {"formula with a line feed", "=1\n+1", "'=1\\n+1"},
      {"leading TAB becomes a backslash", "\t=1", "\\t=1"},
      {"leading CR becomes a backslash", "\r=1", "\\r=1"},
      {"number stays", "-3", "-3"},
      {"number with a control byte is no number", "-3\x1b", "'-3\\x1B"},
      {"apostrophe", "'\t", "''\\t"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string out;
    corvalin::append_escaped_cell(out, row.bytes);
    EXPECT_EQ(out, row.cell);
  }
}

}  // namespace
