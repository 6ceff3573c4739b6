// Runs the real corvalin-cli with arguments and standard input, and collects
// its exit status and both outputs. The environment's CORVALIN_CLI names
// another program to run in its place (scripts/wine-cli: corvalin-cli.exe
// under Wine); CORVALIN_CLI_WINE says that it is the Windows program, for the
// cases where Windows gives another answer than Linux by its nature.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace cli_run {

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

inline std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One word for the shell, whatever it holds.
inline std::string quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The program the tests run.
inline const std::string& program() {
  static const std::string path = [] {
    const char* given = std::getenv("CORVALIN_CLI");
    return std::string(given != nullptr && *given != '\0' ? given : CORVALIN_CLI);
  }();
  return path;
}

inline bool under_wine() {
  return std::getenv("CORVALIN_CLI_WINE") != nullptr;
}

// args go to the shell as written: quote paths with quoted().
inline CliRun run(const std::string& args, const std::string& input = {}) {
  namespace fs = std::filesystem;
  static int counter = 0;
  const fs::path dir =
      fs::temp_directory_path() /
      ("corvalin-cli-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::create_directories(dir);
  std::ofstream(dir / "in", std::ios::binary) << input;
  const std::string command =
      quoted(program()) + " " + args + " < " + quoted((dir / "in").string()) + " > " +
      quoted((dir / "out").string()) + " 2> " + quoted((dir / "err").string());
  const int raw = std::system(command.c_str());
  CliRun result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "out"), slurp(dir / "err")};
  fs::remove_all(dir);
  return result;
}

}  // namespace cli_run
