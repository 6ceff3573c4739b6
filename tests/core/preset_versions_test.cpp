/*
 * Checks which version's preset table a settings header leads to, and that encodes of many x264
 * and x265 builds are named and reproduced as the preset and tune they were made with. A fixture
 * file is read into encodes, and an encode's text runs through parse, pane_entries and explain,
 * whose results Explained keeps together. Two tests sweep the whole fixture folder; the others
 * change a single option or hand a bare header to preset_table_for. The expected ranges are keyed
 * by fixture file name, so a new build's file needs a row in range_of and a higher file count in
 * the first sweep.
 */
#include "core/preset_versions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/explain.hpp"
#include "core/pane_entries.hpp"
#include "core/parse.hpp"
#include "core/reproduce.hpp"
#include "core/settings_header.hpp"
#include "core/shell_quoting.hpp"

namespace {

using corvalin::Encoder;

// Both sweeps take whatever lies in this folder as a build's file, so nothing else can be kept
// there.
const std::string versions = std::string(CORVALIN_FIXTURES) + "/explain/versions";

// One encode of a build: the header the build writes and its entries.
struct Encode {
  std::string preset;
  std::string tune;  // empty: none
  // The header in force and the option list joined, the whole text that explain and reproduce
  // take.
  std::string settings_text;
};

// Rows are split at tabs. Two fields beginning with "header" set the header for the rows after
// them; four fields are an encode: preset, tune, one that is not read here, and the options. Rows
// with another number of fields are passed over, and a file that does not open gives an empty
// list, so the caller has to check the count.
std::vector<Encode> read_encodes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<Encode> encodes;
  std::string header;
  for (std::string line; std::getline(file, line);) {
    // front() needs a line that is not empty, so the test for empty comes first.
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string> fields;
    std::istringstream split(line);
    // getline yields no field behind a tab that ends the line, so a row with empty options has
    // three fields and is not taken as an encode.
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    if (fields.size() == 2 && fields[0] == "header") {
      // Stays in force until the next header row, so a header has to stand above its encodes.
      header = fields[1];
    } else if (fields.size() == 4) {
      // A tune of "-" is stored as empty. Nothing is put between header and options, so a
      // separator has to be part of the fields themselves.
      encodes.push_back({fields[0], fields[1] == "-" ? "" : fields[1], header + fields[3]});
    }
  }
  return encodes;
}

// Members are initialised in the order of their declaration, and each step reads the ones above
// it: text, parsed form, entries, explanation. Reordering the fields would read members that do
// not exist yet. The entries are string_views that own no bytes, so they are kept in one object
// with the text and the parsed form.
struct Explained {
  // parse reads the member settings_text, because the parameter has already been moved from.
  explicit Explained(std::string text)
      : settings_text(std::move(text)),
        parsed(corvalin::parse(settings_text)),
        entries(corvalin::pane_entries(parsed.items, false)),
        explanation(corvalin::explain(settings_text, entries)) {}
  std::string settings_text;
  corvalin::ParsedSettings parsed;
  std::vector<std::string_view> entries;
  corvalin::Explanation explanation;
};

// The version range each build's file is to be explained with.
std::string range_of(const std::string& file) {
  // Builds may share a range: the files of x265 2.5 to 2.9 are all explained with 2.4-2.9, and
  // x264 r3095 and r3192 with r2937-r3192.
  const struct {
    const char* file;
    const char* range;
  } ranges[] = {
      {"x264-r1795.txt", "x264 r1795-r1801"}, {"x264-r2000.txt", "x264 r1802-r2035"},
      {"x264-r2705.txt", "x264 r2036-r2710"}, {"x264-r2748.txt", "x264 r2711-r2867"},
      {"x264-r2900.txt", "x264 r2868-r2936"}, {"x264-r3095.txt", "x264 r2937-r3192"},
      {"x264-r3192.txt", "x264 r2937-r3192"}, {"x265-2.5.txt", "x265 2.4-2.9"},
      {"x265-2.6.txt", "x265 2.4-2.9"},       {"x265-2.7.txt", "x265 2.4-2.9"},
      {"x265-2.8.txt", "x265 2.4-2.9"},       {"x265-2.9.txt", "x265 2.4-2.9"},
      {"x265-3.0.txt", "x265 3.0-3.0"},       {"x265-3.1.txt", "x265 3.1-3.3"},
      {"x265-3.2.txt", "x265 3.1-3.3"},       {"x265-3.3.txt", "x265 3.1-3.3"},
      {"x265-3.4.txt", "x265 3.4-3.6"},       {"x265-3.5.txt", "x265 3.4-3.6"},
      {"x265-3.6.txt", "x265 3.4-3.6"},       {"x265-4.0.txt", "x265 4.0-4.2"},
      {"x265-4.1.txt", "x265 4.0-4.2"},       {"x265-4.2.txt", "x265 4.0-4.2"},
  };
  for (const auto& row : ranges) {
    if (file == row.file) return row.range;
  }
  // A file without a row gets a text that equals no range, so the comparison fails and shows the
  // file's name.
  return "no range for " + file;
}

}  // namespace

// Every build the preset script made: its plain preset and preset-and-tune
// encodes are named as what they are, exactly, with nothing changed, by the
// table of its own range.
TEST(PresetVersions, EveryBuildsPresetsAndTunesAreNamedWithNothingChanged) {
  std::vector<std::filesystem::path> files;
  for (const auto& file : std::filesystem::directory_iterator(versions)) files.push_back(file);
  // directory_iterator promises no order; sorting lists failures in the same order on each run.
  std::sort(files.begin(), files.end());
  // Without the count a file gone from the folder would leave its build unchecked and the test
  // green. It equals the number of rows in range_of.
  ASSERT_EQ(files.size(), 22u);
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    // Both encoder names have four characters: "x265-2.9.txt" gives "x265", the word the heading
    // starts with.
    const std::string encoder = name.substr(0, 4);
    const std::vector<Encode> encodes = read_encodes(file);
    // Catches rows that read_encodes passed over, which would otherwise shorten the loop below
    // unnoticed.
    ASSERT_GE(encodes.size(), 15u) << name;
    for (const Encode& encode : encodes) {
      SCOPED_TRACE(name + " " + encode.preset + " " + encode.tune);
      const Explained explained(encode.settings_text);
      const corvalin::Explanation& explanation = explained.explanation;
      // For the preset slow and the tune film of an x264 build this is "x264 preset slow, tune
      // film"; without a tune the part from the comma on is left out.
      EXPECT_EQ(corvalin::explanation_heading(explanation),
                encoder + " preset " + encode.preset +
                    (encode.tune.empty() ? "" : ", tune " + encode.tune));
      EXPECT_TRUE(explanation.exact);
      EXPECT_TRUE(explanation.changed.empty())
          << corvalin::explanation_text(explanation, explained.entries);
      // Holds the choice of the table itself: a neighbouring table could name the same preset and
      // still be the wrong one.
      EXPECT_EQ(explanation.data_range, range_of(name));
    }
  }
}

// With another version's table, x264 r2000's slow would need --me umh
// --trellis 1 --b-adapt 2 and x265 2.9's keys would pass unchecked.
TEST(PresetVersions, EveryBuildsPresetsAndTunesReproduceAsThemselves) {
  // The order does not matter here, and the test above already holds the number of files and
  // encodes.
  for (const auto& file : std::filesystem::directory_iterator(versions)) {
    const std::string name = file.path().filename().string();
    for (const Encode& encode : read_encodes(file.path())) {
      SCOPED_TRACE(name + " " + encode.preset + " " + encode.tune);
      const Explained explained(encode.settings_text);
      // Without stream facts nothing but the text can bring an option into the line, so no --level
      // or --profile is expected.
      const corvalin::Reproduction reproduction =
          corvalin::reproduce(explained.settings_text, explained.entries, nullptr);
      std::string expected = "--preset " + encode.preset;
      if (!encode.tune.empty()) expected += " --tune " + encode.tune;
      // The rate is stated although 23 is x264's default crf and 28 is x265's.
      expected += name.starts_with("x264") ? " --crf 23.0" : " --crf 28.0";
      EXPECT_EQ(corvalin::shell_join(
                    corvalin::reproduce_arguments(reproduction, corvalin::ReproduceForm::encoder)),
                expected);
      EXPECT_TRUE(
          corvalin::reproduce_shortfalls(reproduction, corvalin::ReproduceForm::encoder).empty());
    }
  }
}

// Swaps one option in the text of a plain preset encode. The heading must still name that preset,
// and the swapped option must be the one change listed, with the preset's value beside it.
TEST(PresetVersions, AChangedOptionOfAnOldBuildIsListed) {
  const struct {
    const char* name;
    const char* file;
    const char* preset;
    // The spaces belong to the search: " rd=6 " cannot match the end of a longer key such as
    // psy-rd, and the replacement keeps the items apart.
    std::string entry, changed_to;
    const char* line;
  } cases[] = {
      {"x264 before r2711: slow's umh is the preset's", "x264-r2000.txt", "slow", "ref=5 ",
       "ref=7 ", "ref=7 (preset: 5)"},
      {"x265 2.9", "x265-2.9.txt", "veryslow", " rd=6 ", " rd=4 ", "rd=4 (preset: 6)"},
      {"x265 3.6 switch", "x265-3.6.txt", "medium", " no-hist-scenecut ", " hist-scenecut ",
       "hist-scenecut (preset: no-hist-scenecut)"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::string text;
    for (const Encode& encode : read_encodes(versions + "/" + row.file)) {
      // Encodes with a tune are passed over because the expected heading names none.
      if (encode.preset == row.preset && encode.tune.empty()) text = encode.settings_text;
    }
    const std::size_t at = text.find(row.entry);
    // Also stops the test when no encode matched and text is empty; replace would throw on npos.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, row.entry.size(), row.changed_to);
    const Explained explained(text);
    EXPECT_EQ(corvalin::explanation_heading(explained.explanation),
              std::string(row.file).substr(0, 4) + " preset " + row.preset);
    ASSERT_EQ(explained.explanation.changed.size(), 1u)
        << corvalin::explanation_text(explained.explanation, explained.entries);
    // The change holds an index, not the entry's text, so it has to be looked up in the same list
    // that was given to explain.
    const auto& changed = explained.explanation.changed[0];
    EXPECT_EQ(corvalin::changed_line(changed, explained.entries[changed.entry_index]), row.line);
  }
}

// The rows sit on the borders of the ranges and on odd spellings of a version. r2035 and r2036
// carry the same core 116 and still lead to different tables, so the revision decides over the
// core number. "r0+1795" counts as r1795, and "r2800+4M" falls within r2711-r2867.
TEST(PresetVersions, TheHeaderChoosesTheTableOfItsVersion) {
  const struct {
    const char* name;
    Encoder encoder;
    const char* header;
    const char* table;
    // False where the data does not cover the version: r3300 lies past r3192, and 2.1 before 2.4.
    // x265 2.4 is false as well, though the range's name includes it. A header with no version at
    // all gives true.
    bool exact;
  } cases[] = {
      {"x264 last revision of a range", Encoder::x264, "x264 - core 116 r2035 abc - ",
       "x264 r1802-r2035, made with 0.115.2000 ca7852e", true},
      {"x264 first revision of the next", Encoder::x264, "x264 - core 116 r2036 abc - ",
       "x264 r2036-r2710, made with 0.148.2705 3f5ed56", true},
      {"x264 revision nearer another build of the range", Encoder::x264,
       "x264 - core 164 r3190 abc - ",
       "x264 r2937-r3192, made with 0.164.3192 c24e06c on the table of r3095", true},
      {"x264 clone without origin/master", Encoder::x264, "x264 - core 108 r0+1795 ca8f00c - ",
       "x264 r1795-r1801, made with 0.108.1795 ca8f00c", true},
      {"x264 with local commits", Encoder::x264, "x264 - core 152 r2800+4M abc - ",
       "x264 r2711-r2867, made with 0.148.2748 97eaef2", true},
      {"x264 core without revision", Encoder::x264, "x264 - core 155 - H.264",
       "x264 r2868-r2936, made with 0.155.2900 4a158b0", true},
      {"x264 revision past the data", Encoder::x264, "x264 - core 165 r3300 abc - ",
       "x264 r2937-r3192, made with 0.164.3192 c24e06c on the table of r3095", false},
      {"x264 without version", Encoder::x264, "", "x264 r2937-r3192, made with 0.164.3095 baee400",
       true},
      {"x265 point release", Encoder::x265, "x265 (build 169) - 3.1.2+1-76650bab:[Linux]",
       "x265 3.1-3.3, made with 3.1 on the table of 3.3", true},
      {"x265 Debian's 3.5", Encoder::x265, "x265 (build 199) - 3.5+1-f0c1022b6:[Linux]",
       "x265 3.4-3.6, made with 3.5", true},
      {"x265 before the data", Encoder::x265, "x265 (build 102) - 2.1:[Linux]",
       "x265 2.4-2.9, made with 2.5 on the table of 2.9", false},
      {"x265 release without a build", Encoder::x265, "x265 (build 130) - 2.4:[Linux]",
       "x265 2.4-2.9, made with 2.5 on the table of 2.9", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const corvalin::ChosenTable chosen = corvalin::preset_table_for(row.encoder, row.header);
    // The next check dereferences the pointer, so a null has to end the test here.
    ASSERT_NE(chosen.table, nullptr);
    EXPECT_EQ(corvalin::table_name(*chosen.table), row.table);
    EXPECT_EQ(chosen.exact, row.exact);
  }
}
