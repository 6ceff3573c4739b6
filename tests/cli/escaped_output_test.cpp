// corvalin-cli's own line and cell formats end to end: whatever bytes a value
// holds, each entry stays on its line and each value in its cell, and
// unescaping gives the bytes back.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli_run.hpp"
#include "core/line_escape.hpp"
#include "tests/json_bytes.hpp"

using cli_run::CliRun;
using cli_run::quoted;
using cli_run::run;
namespace fs = std::filesystem;

namespace {

const std::string fixtures = CORVALIN_FIXTURES;
const std::string medium = fixtures + "/x264-medium.264";

std::vector<std::string> split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(separator, at), text.size());
    pieces.emplace_back(text.substr(at, end - at));
    at = end + separator.size();
  }
  return pieces;
}

std::string without_trailing_space(std::string text) {
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Every cell of every row unescapes, and every row has `cells` cells.
void expect_rows_of(const std::string& text, std::size_t cells) {
  ASSERT_TRUE(text.ends_with("\r\n"));
  for (const std::string& row : split(text, "\r\n")) {
    const auto row_cells = split(row + "\t", "\t");
    EXPECT_EQ(row_cells.size(), cells) << row;
    for (const std::string& cell : row_cells) EXPECT_TRUE(corvalin::unescaped(cell)) << cell;
  }
}

// x264's medium settings, then one entry per byte value from 1 to 255 (the
// space, which parts entries, left out) with that byte inside its value.
std::string paste_of_every_byte() {
  std::string text = "x264 - core 164 - options: " + run("--format display " + quoted(medium)).out;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte == ' ') continue;
    text += "zz" + std::to_string(byte) + "=a" + std::string(1, static_cast<char>(byte)) + "\\z ";
  }
  return text;
}

// The raw x264 stream with its first settings rewritten, in place and at the
// same length, to values that hold CR LF and TAB.
std::string stream_with_forging_values(const fs::path& dir) {
  std::string bytes = cli_run::slurp(medium);
  const std::string settings = "cabac=1 ref=3 deblock=1:0:0 analyse=0x3:0x113 ";
  std::string forging = "a=1\r\nb=2 c=3\td=4 ";
  forging += "pad=" + std::string(settings.size() - forging.size() - 5, 'p') + " ";
  const std::size_t at = bytes.find(settings);
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(forging.size(), settings.size());
  bytes.replace(at, settings.size(), forging);
  const fs::path path = dir / "forging.264";
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

}  // namespace

TEST(EscapedOutput, EveryByteOfAValueComesBackFromEachLineAndCell) {
  const std::string pasted = paste_of_every_byte();
  const CliRun json = run("--paste --format json", pasted);
  ASSERT_EQ(json.status, 0);
  const std::vector<std::string> items =
      corvalin_test::field_byte_list(nlohmann::json::parse(json.out), "items");

  // lines: one per entry, each the entry's bytes.
  const CliRun lines = run("--paste", pasted);
  ASSERT_EQ(lines.status, 0);
  const auto shown = split(lines.out, "\n");
  ASSERT_EQ(shown.size(), items.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto bytes = corvalin::unescaped(shown[i]);
    ASSERT_TRUE(bytes) << shown[i];
    EXPECT_EQ(*bytes, without_trailing_space(items[i]));
  }

  // --explain: each added entry is a changed line of its own.
  const CliRun explain = run("--explain --paste", pasted);
  ASSERT_EQ(explain.status, 0);
  const auto explained = split(explain.out, "\n");
  // --diff: each added entry is one "-" line.
  const CliRun diff = run("--diff - " + quoted(medium), pasted);
  ASSERT_EQ(diff.status, 1);
  const auto diff_lines = split(diff.out, "\n");
  std::size_t added = 0;
  for (const std::string& item : items) {
    const std::string entry = without_trailing_space(item);
    if (!entry.starts_with("zz")) continue;
    ++added;
    const auto shown_as = [&](const std::string& line, std::string_view prefix,
                              std::string_view suffix) {
      if (!line.starts_with(prefix) || !line.ends_with(suffix)) return false;
      const auto bytes = corvalin::unescaped(std::string_view(line).substr(
          prefix.size(), line.size() - prefix.size() - suffix.size()));
      return bytes && *bytes == entry;
    };
    SCOPED_TRACE(entry);
    EXPECT_EQ(std::count_if(explained.begin(), explained.end(),
                            [&](const std::string& line) {
                              return shown_as(line, "", " (preset: not set)");
                            }),
              1);
    EXPECT_EQ(std::count_if(diff_lines.begin(), diff_lines.end(),
                            [&](const std::string& line) { return shown_as(line, "-", ""); }),
              1);
  }
  EXPECT_EQ(added, 254u);
  for (const std::string& line : diff_lines) {
    EXPECT_TRUE(line[0] == '-' || line[0] == '+') << line;
    EXPECT_TRUE(corvalin::unescaped(line)) << line;
  }

  // Rows: a key column and one per source, every row alike.
  const CliRun excel = run("--diff --all --format excel - " + quoted(medium), pasted);
  ASSERT_EQ(excel.status, 1);
  expect_rows_of(excel.out, 3);
  const CliRun table = run("--table - " + quoted(medium) + " " + quoted(medium), pasted);
  ASSERT_EQ(table.status, 0);
  expect_rows_of(table.out, 4);
  EXPECT_NE(table.out.find("\r\nzz9\ta\\t\\\\z\t\t\r\n"), std::string::npos);
  EXPECT_NE(table.out.find("\r\nzz13\ta\\r\\\\z\t\t\r\n"), std::string::npos);
}

TEST(EscapedOutput, ValuesWithLineBreaksAndTabsForgeNoRowsOrLines) {
  const fs::path dir = fs::temp_directory_path() / ("corvalin-escaped-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string forging = stream_with_forging_values(dir);

  const CliRun lines = run(quoted(forging));
  ASSERT_EQ(lines.status, 0) << lines.err;
  EXPECT_TRUE(lines.out.starts_with("a=1\\r\\nb=2\nc=3\\td=4\npad=")) << lines.out.substr(0, 40);

  const CliRun table =
      run("--table " + quoted(forging) + " " + quoted(medium) + " " + quoted(forging));
  ASSERT_EQ(table.status, 0);
  expect_rows_of(table.out, 4);
  EXPECT_NE(table.out.find("\r\na\t1\\r\\nb=2\t\t1\\r\\nb=2\r\n"), std::string::npos);
  EXPECT_NE(table.out.find("\r\nc\t3\\td=4\t\t3\\td=4\r\n"), std::string::npos);

  const CliRun excel = run("--diff --format excel " + quoted(forging) + " " + quoted(medium));
  ASSERT_EQ(excel.status, 1);
  expect_rows_of(excel.out, 3);

  const CliRun diff = run("--diff " + quoted(forging) + " " + quoted(medium));
  ASSERT_EQ(diff.status, 1);
  EXPECT_TRUE(diff.out.starts_with("-a=1\\r\\nb=2\n-c=3\\td=4\n")) << diff.out.substr(0, 40);
  fs::remove_all(dir);
}
