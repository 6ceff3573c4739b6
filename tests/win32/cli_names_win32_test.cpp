// corvalin-cli.exe with names in Cyrillic, Japanese and an emoji, of files
// and of folders, in every mode: the names as UTF-8 into a pipe and as
// characters on a console. A walk of a tree past 300 characters gives every
// file once and the same sheet on every run; hard links of one file, one row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_process.hpp"

namespace {

using corvalin_test::long_form;
using corvalin_test::system_path;
using corvalin_test::system_utf8;
using corvalin_test::system_wide;

const std::string cyrillic = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80";  // Пример
const std::string japanese = "\xE5\x8B\x95\xE7\x94\xBB";                          // 動画
const std::string emoji = "\xF0\x9F\x8E\xAC";                                     // 🎬

// A scratch folder of the build, made and removed with the system's wide
// calls in the long form, not through the code under test.
class Scratch {
 public:
  explicit Scratch(const std::string& name) : root_(system_path(CORVALIN_SCRATCH) + "-" + name) {
    corvalin_test::remove_tree(long_form(root_));
    ::CreateDirectoryW(long_form(root_).c_str(), nullptr);
  }
  ~Scratch() { corvalin_test::remove_tree(long_form(root_)); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  [[nodiscard]] const std::string& root() const { return root_; }
  void folder(const std::string& relative) const {
    EXPECT_TRUE(::CreateDirectoryW(long_form(root_ + "\\" + relative).c_str(), nullptr));
  }
  // A copy of a fixture; its full path.
  std::string file(const std::string& relative, const char* fixture = "x264-medium.264") const {
    std::string path = root_ + "\\" + relative;
    const std::string from = system_path(std::string(CORVALIN_FIXTURES) + "/" + fixture);
    EXPECT_TRUE(::CopyFileW(system_wide(from).c_str(), long_form(path).c_str(), FALSE));
    return path;
  }

 private:
  std::string root_;
};

std::string quoted(const std::string& path) {
  return "\"" + path + "\"";
}

// How a sheet cell shows a path: each backslash escaped.
std::string cell(const std::string& path) {
  std::string shown;
  for (char c : path) shown += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return shown;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

TEST(CliNames, EveryModeShowsTheNamesOnAPipeAndOnAConsole) {
  const Scratch scratch("modes");
  const std::string folder = cyrillic + " " + emoji;
  scratch.folder(folder);
  const std::string first = scratch.file(folder + "\\" + japanese + ".264");
  const std::string second = scratch.file(folder + "\\" + cyrillic + ".mkv", "x265-default.mkv");
  const std::string walked = scratch.root() + "\\" + folder;
  // What each mode prints names the file by its path as given, or as the
  // walk joins it; in JSON a backslash is escaped.
  const struct {
    const char* name;
    std::string args;
    DWORD status;
    std::string shown;
  } cases[] = {
      {"settings of two files", quoted(first) + " " + quoted(second), 0,
       "==> " + first + " <==\ncabac=1\n"},
      {"a format of two files", "--format display " + quoted(first) + " " + quoted(second), 0,
       "==> " + second + " <==\n"},
      {"json", "--format json " + quoted(first), 0, "{\"source\":\"" + cell(first) + "\","},
      {"where the settings are", "--source " + quoted(first), 0,
       first + ": x264 settings message in raw stream at byte 46\n"},
      {"explain", "--explain " + quoted(first) + " " + quoted(second), 0,
       "==> " + first + " <==\nx264 preset medium\n"},
      {"reproduce", "--reproduce " + quoted(first) + " " + quoted(second), 0,
       "==> " + second + " <==\n"},
      {"diff", "--diff --format json " + quoted(first) + " " + quoted(second), 1,
       "\"a\":\"" + cell(first) + "\""},
      {"table", "--table " + quoted(first) + " " + quoted(second), 0, "\t" + cell(first) + "\t"},
      {"sheet", "--sheet " + quoted(second), 0, cell(second) + "\tx265\t"},
      {"walk", "-r --source " + quoted(walked), 0,
       walked + "\\" + japanese + ".264: x264 settings message"},
      {"walked sheet", "-r --sheet " + quoted(walked), 0, cell(walked + "\\" + cyrillic + ".mkv")},
      {"a message", quoted(walked), 1, "corvalin-cli: " + walked + ": is a folder (use -r)\n"},
  };
  corvalin_test::ConsoleScreen screen;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const corvalin_test::PipedRun piped = corvalin_test::run_piped(row.args);
    EXPECT_EQ(piped.status, row.status);
    EXPECT_NE(piped.out.find(row.shown), std::string::npos) << piped.out.substr(0, 600);

    screen.clear();
    EXPECT_EQ(corvalin_test::run_cli(row.args, screen.handle), row.status);
    // The screen holds lines of its width, padded, and shows a TAB as
    // spaces: what is looked for there is the first line's first cell
    // holding the name, which no line here wraps within.
    std::string first_line = row.shown.substr(0, row.shown.find('\n'));
    if (first_line.starts_with('\t')) first_line.erase(0, 1);
    first_line = first_line.substr(0, first_line.find('\t'));
    const std::wstring shown = screen.shown();
    EXPECT_NE(shown.find(system_wide(first_line)), std::wstring::npos)
        << system_utf8(shown.substr(0, 800));
  }
}

TEST(CliNames, ADeepTreeGivesEveryFileOnceAndTheSameSheetOnEveryRun) {
  const Scratch scratch("tree");
  // Folders named in three scripts and of 60 characters, a file in each,
  // the deepest past 300 characters; and hard links of one file.
  std::vector<std::string> files;
  std::string folder;
  const std::string names[] = {cyrillic,
                               std::string(60, 'a'),
                               japanese,
                               std::string(60, 'b'),
                               emoji,
                               std::string(60, 'c'),
                               cyrillic + japanese + emoji};
  for (const std::string& name : names) {
    folder += (folder.empty() ? "" : "\\") + name;
    scratch.folder(folder);
    files.push_back(scratch.file(folder + "\\" + japanese + emoji + ".264"));
  }
  ASSERT_GT(files.back().size(), 300u);
  // The first name in byte order stands for the file.
  const std::string linked = scratch.file("a.264", "x264-slow.264");
  for (const std::string& link : {std::string("\\b.264"), "\\" + cyrillic + ".264"}) {
    ASSERT_TRUE(::CreateHardLinkW(long_form(scratch.root() + link).c_str(),
                                  long_form(linked).c_str(), nullptr))
        << ::GetLastError();
  }
  files.push_back(linked);

  const corvalin_test::PipedRun first =
      corvalin_test::run_piped("-r --sheet " + quoted(scratch.root()));
  EXPECT_EQ(first.status, 0u) << first.out;
  // The header, one row per file, and nothing on standard error.
  EXPECT_EQ(count_of(first.out, "\r"), files.size() + 1) << first.out;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    EXPECT_EQ(count_of(first.out, "\n" + cell(file) + "\tx264\t"), 1u) << first.out;
  }
  EXPECT_EQ(count_of(first.out, "b.264"), 0u);
  EXPECT_EQ(count_of(first.out, "\\" + cyrillic + ".264"), 0u);
  for (int run = 1; run < 5; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(corvalin_test::run_piped("-r --sheet " + quoted(scratch.root())).out, first.out);
  }
}

}  // namespace
