/*
 * Checks that shell_word quotes an argument so that a shell reads it back as one word, and that
 * shell_join puts such words together with spaces. A table fixes the exact spelling, then bash
 * itself reads back arguments covering each byte value from 1 to 255.
 */
#include "core/shell_quoting.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// A single quote closes the quoted stretch, stands escaped and opens it again. Control bytes go
// into $'...' as escapes, so a printed command does not send them to the terminal.
TEST(ShellQuoting, WordsAreQuotedOnlyWhereAShellNeedsIt) {
  struct Row {
    const char* name;
    std::string argument;
    std::string word;
  } rows[] = {
      {"plain option", "--preset", "--preset"},
      {"plain value", "0x3:0x113", "0x3:0x113"},
      {"empty", "", "''"},
      {"parentheses", "G(13250,34500)", "'G(13250,34500)'"},
      {"space", "a b", "'a b'"},
      {"quote", "it's", "'it'\\''s'"},
      {"command substitution stays text", "$(rm -rf x)`y`", "'$(rm -rf x)`y`'"},
      {"escape of a terminal", "a\x1b[31mb", "'a'$'\\033''[31mb'"},
      {"bell at the end", "b\a", "'b'$'\\a'"},
      {"line feed", "c\nd", "'c'$'\\n''d'"},
      {"DEL", "\x7f", "''$'\\177'"},
      {"high bytes stand for themselves", "caf\xc3\xa9", "'caf\xc3\xa9'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::shell_word(row.argument), row.word);
  }
  const std::vector<std::string> arguments = {"--zones", "0,9,b=2 x", "--tune", "film"};
  EXPECT_EQ(corvalin::shell_join(arguments), "--zones '0,9,b=2 x' --tune film");
}

// bash, the oracle: every byte but 0 inside an argument comes back as that
// one argument. Skipped where bash is missing.
TEST(ShellQuoting, BashReadsEveryWordBackAsItsBytes) {
  std::vector<std::string> arguments;
  for (int byte = 1; byte < 256; ++byte) {
    arguments.push_back("a" + std::string(1, static_cast<char>(byte)) + "'b");
  }
  arguments.push_back("");
  // printf ends each argument with a zero byte, which no argument can contain; the "-" fills $0.
  const std::string command =
      "bash -c 'printf \"%s\\0\" \"$@\"' - " + corvalin::shell_join(arguments);
  // popen uses sh, which need not know $'...'. Quoting the whole command once more carries it
  // through sh to bash.
  FILE* shell = popen(("bash -c " + corvalin::shell_word(command) + " 2>/dev/null").c_str(), "r");
  ASSERT_NE(shell, nullptr);
  std::string out;
  char buffer[4096];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, shell)) > 0;)
    out.append(buffer, got);
  if (pclose(shell) != 0 && out.empty()) GTEST_SKIP() << "bash is missing";
  std::string expected;
  for (const std::string& argument : arguments) expected += argument + '\0';
  EXPECT_EQ(out, expected);
}

}  // namespace
