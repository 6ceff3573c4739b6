#include "core/compare_versions.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/loaded_settings.hpp"

namespace {

// The fixtures hold the options alone; the header in front names the
// version. extra is pasted behind them.
corvalin::LoadedSettings with_header(const char* header, const std::string& name,
                                     const std::string& extra = "") {
  std::ifstream in(std::string(CORVALIN_FIXTURES) + "/explain/" + name, std::ios::binary);
  corvalin::LoadedSettings loaded = corvalin::load_paste(
      std::string(header) + "options: " + std::string(std::istreambuf_iterator<char>(in), {}) +
      " " + extra);
  loaded.list_entries();
  return loaded;
}

}  // namespace

TEST(CompareVersions, NamesTheKeysOnlyOneVersionWrites) {
  const corvalin::LoadedSettings old_one =
      with_header("x265 (build 199) - 3.5:[Linux] - ", "x265-3.5-medium.txt");
  const corvalin::LoadedSettings new_one =
      with_header("x265 (build 209) - 3.6:[Linux] - ", "x265-3.6-medium.txt");
  const auto a = old_one.entries();
  const auto b = new_one.entries();
  const auto rows = corvalin::compare_entries(a, b);
  EXPECT_EQ(corvalin::version_notes(rows, old_one.explanation(), new_one.explanation()),
            (std::vector<std::string>{
                "hist-threshold: x265 3.5 writes it, x265 3.6 does not",
                "eob: x265 3.6 writes it, x265 3.5 does not",
                "eos: x265 3.6 writes it, x265 3.5 does not",
                "mcstf: x265 3.6 writes it, x265 3.5 does not",
                "sbrc: x265 3.6 writes it, x265 3.5 does not",
            }));
  // One version against itself: a key one side lacks was left out, not unknown.
  const std::vector<std::string_view> fewer(a.begin() + 1, a.end());
  EXPECT_TRUE(corvalin::version_notes(corvalin::compare_entries(a, fewer), old_one.explanation(),
                                      old_one.explanation())
                  .empty());
}

// A key that one side was given and neither version writes unasked says
// nothing of the versions: either would write it when asked.
TEST(CompareVersions, AKeyNeitherVersionWritesUnaskedGetsNoNote) {
  const corvalin::LoadedSettings old_one =
      with_header("x265 (build 199) - 3.5:[Linux] - ", "x265-3.5-medium.txt", "zones=0,10,q=20");
  const corvalin::LoadedSettings new_one =
      with_header("x265 (build 209) - 3.6:[Linux] - ", "x265-3.6-medium.txt");
  const auto a = old_one.entries();
  const auto b = new_one.entries();
  const std::vector<std::string> notes = corvalin::version_notes(
      corvalin::compare_entries(a, b), old_one.explanation(), new_one.explanation());
  ASSERT_FALSE(notes.empty());
  for (const std::string& note : notes) EXPECT_EQ(note.find("zones"), std::string::npos) << note;
}

// The tip's lines: one note each, so a LF inside a note must stay escaped
// or it would read as two notes.
TEST(CompareVersions, TheStatusLineAndItsTipEscapeAndJoinTheNotes) {
  const struct {
    const char* name;
    std::vector<std::string> notes;
    std::string line;
    std::string lines;
  } cases[] = {
      {"none", {}, "", ""},
      {"one",
       {"eob: x265 3.6 writes it, x265 3.5 does not"},
       "eob: x265 3.6 writes it, x265 3.5 does not",
       "eob: x265 3.6 writes it, x265 3.5 does not"},
      {"two, a control byte escaped", {"a: x", "b\tc\n"}, "a: x; b\\tc\\n", "a: x\nb\\tc\\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::version_notes_line(row.notes), row.line);
    EXPECT_EQ(corvalin::version_notes_lines(row.notes), row.lines);
  }
}
