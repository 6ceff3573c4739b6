// corvalin-cli on standard input: `-` as a FILE takes a stream piped in, and
// no input, however large, costs memory of its size or ends in an abort.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "cli_run.hpp"

using cli_run::CliRun;
using cli_run::quoted;
using cli_run::run;
using cli_run::slurp;
namespace fs = std::filesystem;

namespace {

// Whether the program under test carries the address sanitizer, whose shadow
// memory is no measure of the program's own: the dev build does, and CI runs
// these tests once more against the optimised build, which does not.
bool under_address_sanitizer() {
  static const bool carries = slurp(cli_run::program()).find("__asan_init") != std::string::npos;
  return carries;
}

const std::string fixtures = CORVALIN_FIXTURES;
const std::string medium = fixtures + "/x264-medium.264";

struct Measured {
  int status;
  std::string err;
  long peak_kib;  // the child's largest resident set
};

// The program with args, standard input from `input`, output dropped; how
// much memory it held at most, from the kernel's account of the child alone.
Measured run_measured(const std::vector<std::string>& args, const fs::path& input,
                      const fs::path& err) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int in = ::open(input.c_str(), O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    const int error = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || error < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(error, 2);
    std::vector<char*> argv{const_cast<char*>(cli_run::program().c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(cli_run::program().c_str(), argv.data());
    ::_exit(127);
  }
  int raw = 0;
  rusage usage{};
  ::wait4(child, &raw, 0, &usage);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(err), usage.ru_maxrss};
}

// A shell command line; `$CLI` names the program. Its status and standard error.
CliRun run_shell(const std::string& command_line, const fs::path& err) {
  const std::string command = "CLI=" + quoted(cli_run::program()) + "; { " + command_line +
                              "; } 2> " + quoted(err.string());
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", slurp(err)};
}

class StandardInput : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("corvalin-stdin-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

}  // namespace

TEST_F(StandardInput, DashAsAFileReadsAStreamPipedIn) {
  const struct {
    const char* name;
    std::string file;
    std::string place;
  } cases[] = {
      {"raw stream", "x264-medium.264", "x264 settings message in raw stream at byte 46"},
      {"MP4", "x264-medium.mp4", "x264 settings message in MP4/MOV"},
      {"Matroska", "x265-default.mkv", "x265 settings message in Matroska"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = fixtures + "/" + row.file;
    // Through a pipe, as a program writing a stream gives it.
    const std::string piped = "cat " + quoted(path) + " | ";
    const CliRun settings =
        run_shell(piped + "\"$CLI\" - > " + quoted((dir_ / "out").string()), dir_ / "err");
    EXPECT_EQ(settings.status, 0) << settings.err;
    EXPECT_EQ(slurp(dir_ / "out"), run(quoted(path)).out);
    const CliRun where =
        run_shell(piped + "\"$CLI\" --source - > " + quoted((dir_ / "out").string()), dir_ / "err");
    EXPECT_EQ(where.status, 0);
    EXPECT_TRUE(slurp(dir_ / "out").starts_with("standard input: " + row.place))
        << slurp(dir_ / "out");
    // --diff and --table tell the stream from pasted text by its first bytes.
    const CliRun same = run_shell(piped + "\"$CLI\" --diff - " + quoted(path), dir_ / "err");
    EXPECT_EQ(same.status, 0) << same.err;
  }
  // Pasted text stays pasted text for --diff.
  EXPECT_EQ(run("--diff - " + quoted(medium), "ref=3 cabac=1").status, 1);
  const CliRun text = run("-", "cabac=1 ref=3");
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.err, "corvalin-cli: standard input: no encoder settings in the file\n");
}

// Standard input is read once, wherever - goes, and an empty one is said
// to be empty where a stream or pasted text is needed.
TEST_F(StandardInput, DashIsReadOnceAndAnEmptyOneIsSaidToBeEmpty) {
  const std::string out = quoted((dir_ / "out").string());
  const std::string from_medium = " < " + quoted(medium) + " > " + out;
  const std::string from_nothing = " < /dev/null > " + out;
  const std::string empty = "corvalin-cli: standard input: empty\n";
  const struct {
    const char* name;
    std::string command;
    int status;
    std::string out_part;
    std::string err;
  } cases[] = {
      {"a sheet of -", "\"$CLI\" --sheet -" + from_medium, 0, "-\tx264\t164\tmedium", ""},
      {"a sheet of - beside a folder",
       "\"$CLI\" -r --sheet --format csv - " + quoted(fixtures + "/explain") + from_medium, 0,
       "-,x264,164,medium", ""},
      {"- twice", "\"$CLI\" - -" + from_medium, 2, "",
       "corvalin-cli: at most one source can be - (standard input)\nTry 'corvalin-cli --help'.\n"},
      {"an empty stream", "\"$CLI\" -" + from_nothing, 1, "", empty},
      {"an empty sheet row", "\"$CLI\" --sheet -" + from_nothing, 1, "", empty},
      {"--diff of nothing is trouble", "\"$CLI\" --diff - " + quoted(medium) + from_nothing, 2, "",
       empty},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const CliRun result = run_shell(row.command, dir_ / "err");
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.err, row.err);
    EXPECT_NE(slurp(dir_ / "out").find(row.out_part), std::string::npos) << slurp(dir_ / "out");
  }
}

TEST_F(StandardInput, ASparseFileOfGigabytesCostsAlmostNothing) {
  const fs::path big = dir_ / "big.mkv";
  ASSERT_EQ(std::system(("truncate -s 30G " + quoted(big.string())).c_str()), 0);
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      // A paste ends at its first byte 0: an empty one.
      {"--paste", {"--paste"}, 0, ""},
      {"--explain --paste", {"--explain", "--paste"}, 0, ""},
      {"--diff -", {"--diff", "-", medium}, 1, ""},
      {"- as a file", {"-"}, 1, "corvalin-cli: standard input: no encoder settings in the file\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const Measured result = run_measured(row.args, big, dir_ / "err");
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.err, row.err);
    // The address sanitizer's shadow memory is no measure of the program's.
    if (!under_address_sanitizer()) {
      EXPECT_LT(result.peak_kib, 64 * 1024);
    }
  }
}

TEST_F(StandardInput, APasteLargerThanMemoryEndsInOneLine) {
  // The address sanitizer reserves terabytes of address space at start, which
  // no small ulimit -v allows.
  if (under_address_sanitizer()) {
    GTEST_SKIP() << "needs a build without the address sanitizer";
  }
  if (cli_run::under_wine()) GTEST_SKIP() << "Wine does not start within a small ulimit -v";
  const std::string text = "yes 'cabac=1 ref=3' | head -c 1G | ";
  const struct {
    const char* name;
    std::string args;
    int status;
  } cases[] = {
      {"--paste", "--paste", 1},
      {"--explain --paste", "--explain --paste", 1},
      {"--diff -", "--diff - " + quoted(medium), 2},
  };
  const std::regex one_line(
      "corvalin-cli: standard input: not enough memory for [0-9]+ MiB of text\n");
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const CliRun result =
        run_shell(text + "(ulimit -v 300000; \"$CLI\" " + row.args + " > /dev/null)", dir_ / "err");
    EXPECT_EQ(result.status, row.status);
    EXPECT_TRUE(std::regex_match(result.err, one_line)) << result.err;
  }
}
