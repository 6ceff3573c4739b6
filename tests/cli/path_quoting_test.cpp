/*
 * Checks quote_path against a table of names and their expected quoted forms. A name without
 * control bytes comes back unchanged, even with spaces, quotes or high bytes. One control byte
 * switches the whole name to quoting: ordinary runs go in '...', control runs in $'...', and a
 * name that starts with a control byte gets an empty '' in front.
 */
#include "cli/path_quoting.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

TEST(PathQuoting, QuotesOnlyPathsWithControlBytesAsGnuLsShellEscapeDoes) {
  // Expected texts as GNU ls --quoting-style=shell-escape prints these names.
  const struct {
    const char* name;
    std::string path;
    // Backslashes are doubled for C++ only: a, line feed, tab, b is expected as 'a'$'\n\t''b'.
    std::string shown;
  } cases[] = {
      {"plain path", "clips/a b.264", "clips/a b.264"},
      {"quote without control bytes", "it's.264", "it's.264"},
      {"bytes from 0x80 without control bytes", "caf\xc3\xa9\x80.264", "caf\xc3\xa9\x80.264"},
      {"line feed inside", "missing\nname", "'missing'$'\\n''name'"},
      {"line feed alone", "\n", "''$'\\n'"},
      {"line feed first", "\na", "''$'\\n''a'"},
      {"line feed last", "a\n", "'a'$'\\n'"},
      {"a run of control bytes in one escape", "a\n\tb", "'a'$'\\n\\t''b'"},
      {"carriage return", "a\rb", "'a'$'\\r''b'"},
      {"octal for bytes without a letter", "x\x01y\x1b", "'x'$'\\001''y'$'\\033'"},
      {"byte 0x7F", "x\x7fy", "'x'$'\\177''y'"},
      {"byte 0", "a\0b"s, "'a'$'\\000''b'"},
      {"bell, backspace, vertical tab, form feed", "\a\b\v\f", "''$'\\a\\b\\v\\f'"},
      {"quote beside a control byte", "it's\n", "'it'\\''s'$'\\n'"},
      {"bytes from 0x80 stay inside quotes", "caf\xc3\xa9\n", "'caf\xc3\xa9'$'\\n'"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::cli::quote_path(row.path), row.shown);
  }
}
