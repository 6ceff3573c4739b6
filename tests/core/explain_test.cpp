/*
 * Checks how explain matches a settings text to an encoder, preset and tune, which entries it
 * reports as changed, and how the result reads as a heading, a status line and a full text.
 * Explained runs the whole path: parse, pane_entries, then explain. The matrix tests feed it
 * encoder output that read_matrix loads from fixtures, while later tests use media files or short
 * texts written in place. An Explanation names changed entries by index only, so explanation_text
 * must be given the same entries it was made from. Two tests fill an Explanation by hand to check
 * the wording apart from the matching.
 */
#include "core/explain.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/pane_entries.hpp"
#include "core/parse.hpp"
#include "core/preset_table.hpp"
#include "core/settings_source.hpp"

using namespace std::string_literals;
using corvalin::Encoder;
using corvalin::Explanation;

namespace {

const std::string fixtures = CORVALIN_FIXTURES;

// A settings text's entries and their explanation, which refers to them.
struct Explained {
  // explain gets the whole text beside the entries, because the encoder's header is not among
  // them: in "x264 - core 164 - options: cabac=1 ref=6" entry 0 is cabac=1.
  explicit Explained(const std::string& settings_text)
      : parsed(corvalin::parse(settings_text)),
        entries(corvalin::pane_entries(parsed.items, false)),
        explanation(corvalin::explain(settings_text, entries)) {}
  // A copy would take over the string_views as they are, still pointing at the text behind the
  // first object.
  Explained(const Explained&) = delete;
  Explained& operator=(const Explained&) = delete;

  // The keys of the changed entries, in the order explain lists them. A switch turned off goes by
  // its plain key, so no-sao is listed as sao.
  [[nodiscard]] std::vector<std::string> changed_keys() const {
    std::vector<std::string> keys;
    for (const auto& changed : explanation.changed) {
      // The result is dereferenced unchecked: a changed entry is taken to be one that
      // preset_parameter can read. The key is copied into the vector before the temporary result
      // ends.
      keys.emplace_back(corvalin::preset_parameter(entries[changed.entry_index])->key);
    }
    return keys;
  }
  [[nodiscard]] std::string text() const {
    return corvalin::explanation_text(explanation, entries);
  }

  // Members are built in the order they stand here, whatever the initialiser list says. entries
  // needs parsed, and explanation needs entries, so moving one would make a step read a member not
  // yet built.
  corvalin::ParsedSettings parsed;
  std::vector<std::string_view> entries;
  Explanation explanation;
};

// One encode of the preset script's matrix: the encoder's own settings text.
struct MatrixRow {
  std::string preset;
  std::string tune;   // empty: none
  // Kept as the command line wrote it, such as "--ref 6", and compared as plain text, so spacing
  // and order count.
  std::string extra;  // the options given on top, empty for none
  std::string settings_text;
};

// Reads a TAB-separated file. Empty lines and those starting with # are skipped, a line "header"
// TAB text sets the header for the rows behind it, and lines of four fields are rows; other lines
// are passed over. A file that cannot be opened gives no rows, not an error, so the callers check
// for that.
std::vector<MatrixRow> read_matrix(const std::string& encoder) {
  std::ifstream file(fixtures + "/explain/" + encoder + "-matrix.txt", std::ios::binary);
  std::vector<MatrixRow> rows;
  std::string header;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string> fields;
    std::istringstream split(line);
    // An empty field between two TABs is kept, so a row without extra options still has four
    // fields. An empty one at the line's end is not, so a row without settings would count three
    // and be left out.
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    if (fields.size() == 2 && fields[0] == "header") {
      header = fields[1];
    } else if (fields.size() == 4) {
      // The header goes in front again, so each row reads like the encoder's full text with its
      // version. A "-" stands for no tune.
      rows.push_back({fields[0], fields[1] == "-" ? "" : fields[1], fields[2], header + fields[3]});
    }
  }
  return rows;
}

// The form the tables below use: slow and film give slow+film, slow alone stays slow.
std::string combination_name(const std::string& preset, const std::string& tune) {
  return tune.empty() ? preset : preset + "+" + tune;
}

}  // namespace

// Combinations whose settings strings are identical: the tie rule names the
// one without a tune, or the preset nearer medium.
const struct {
  const char* encoder;
  const char* combination;
  // What explain is expected to answer for that combination.
  const char* named;
} identical_combinations[] = {
    {"x264", "ultrafast+fastdecode", "ultrafast"},
    // zerolatency's sliced threads are context, and ultrafast has no B-frames
    // and no lookahead to turn off.
    {"x264", "ultrafast+zerolatency", "ultrafast"},
};

// Only rows without extra options count here, and such a row must match its preset and tune with
// no entry left over as changed.
TEST(Explain, NamesEveryPresetAndTuneOfTheMatrixWithNothingChanged) {
  for (const std::string encoder : {"x264", "x265"}) {
    const std::vector<MatrixRow> rows = read_matrix(encoder);
    // Without this an unreadable fixture would give an empty loop in place of a clear failure.
    ASSERT_GT(rows.size(), 60u) << encoder;
    std::size_t recognised = 0;
    std::size_t combinations = 0;
    for (const MatrixRow& row : rows) {
      if (!row.extra.empty()) continue;
      ++combinations;
      std::string expected = combination_name(row.preset, row.tune);
      for (const auto& same : identical_combinations) {
        // Both comparisons have a std::string on one side, so they compare text, not pointers. A
        // replaced name, such as ultrafast for ultrafast+fastdecode, matches no other row of the
        // table, so the loop can run on.
        if (encoder == same.encoder && expected == same.combination) expected = same.named;
      }
      SCOPED_TRACE(encoder + " " + combination_name(row.preset, row.tune));
      const Explained explained_explanation(row.settings_text);
      const Explanation& explanation = explained_explanation.explanation;
      ASSERT_TRUE(explanation.encoder.has_value());
      EXPECT_EQ(corvalin::encoder_name(*explanation.encoder), encoder);
      EXPECT_EQ(combination_name(explanation.preset, explanation.tune), expected);
      EXPECT_TRUE(explained_explanation.changed_keys().empty()) << explained_explanation.text();
      EXPECT_TRUE(explanation.exact);
      // Encoder output also holds parameters that belong to the single encode, not the preset.
      // They are counted apart, and a count of 0 would mean they were not told from the rest.
      EXPECT_GT(explanation.context_count, 0u);
      // Feeds the printed summary only; the checks above decide whether the test passes.
      recognised += combination_name(explanation.preset, explanation.tune) == expected &&
                    explanation.changed.empty();
    }
    // Pins the number of combinations, so a matrix that lost rows fails even if all those left are
    // recognised.
    EXPECT_EQ(combinations, encoder == "x264" ? 90u : 70u);
    std::printf("%s: %zu of %zu combinations recognised exactly\n", encoder.c_str(), recognised,
                combinations);
  }
}

TEST(Explain, ListsTheUsersOwnOptionsAndWhatTheEncoderDerivesFromThem) {
  const struct {
    const char* encoder;
    const char* base;  // preset+tune the encode was made with
    const char* extra;
    // Whole vectors are compared, so the order counts too. The list is empty for --crf 18
    // --threads 1, as neither is reported as a change.
    std::vector<std::string> changed;
  } cases[] = {
      {"x264", "medium", "--ref 6", {"ref"}},
      // Without the macroblock tree x264 writes the P/B quantiser ratio.
      {"x264", "medium", "--bframes 5 --no-mbtree", {"bframes", "mbtree", "pb_ratio"}},
      {"x264", "medium", "--aq-mode 3", {"aq"}},
      {"x264", "slow+film", "--ref 6", {"ref"}},
      {"x264", "veryfast", "--bframes 5 --no-mbtree", {"bframes", "mbtree", "pb_ratio"}},
      {"x264", "medium", "--crf 18 --threads 1", {}},
      // Without SAO x265 writes selective-sao=0.
      {"x265", "medium", "--no-sao --rd 4", {"sao", "rd", "selective-sao"}},
      // Tune grain turns SAO off itself and slow already uses rd 4.
      {"x265", "slow+grain", "--no-sao --rd 4", {}},
      {"x265", "medium", "--ref 6", {"ref"}},
      {"x265", "medium", "--aq-mode 3", {"aq-mode"}},
      {"x265", "medium", "--crf 18 --frame-threads 1", {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.encoder) + " " + row.base + " " + row.extra);
    const std::vector<MatrixRow> rows = read_matrix(row.encoder);
    // Points into rows, which lives as long as this pass of the loop.
    const MatrixRow* encode = nullptr;
    for (const MatrixRow& candidate : rows) {
      if (candidate.extra == row.extra &&
          combination_name(candidate.preset, candidate.tune) == row.base) {
        encode = &candidate;
      }
    }
    // A case whose options are not in the matrix stops here, before the null pointer is used.
    ASSERT_NE(encode, nullptr);
    const Explained explained_explanation(encode->settings_text);
    const Explanation& explanation = explained_explanation.explanation;
    // The options given on top must not pull the match to another preset or tune: medium with
    // --ref 6 is still medium, with ref as its one change.
    EXPECT_EQ(combination_name(explanation.preset, explanation.tune), row.base);
    EXPECT_EQ(explained_explanation.changed_keys(), row.changed) << explained_explanation.text();
  }
}

TEST(Explain, NamesThePresetAndTuneOfFfmpegEncodes) {
  const struct {
    const char* file;
    const char* encoder;
    const char* combination;
  } cases[] = {
      {"ffmpeg-x264-slow-film.mkv", "x264", "slow+film"},
      {"ffmpeg-x264-veryfast.mp4", "x264", "veryfast"},
      {"ffmpeg-x265-slow-grain.mkv", "x265", "slow+grain"},
      {"ffmpeg-x265-faster-animation.mp4", "x265", "faster+animation"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.file);
    // The text comes out of Matroska and MP4 files here, so this covers reading the container as
    // well as the match.
    const std::string text = corvalin::read_settings(fixtures + "/explain/" + row.file).text;
    const Explained explained_explanation(text);
    const Explanation& explanation = explained_explanation.explanation;
    ASSERT_TRUE(explanation.encoder.has_value());
    EXPECT_EQ(corvalin::encoder_name(*explanation.encoder), row.encoder);
    EXPECT_EQ(combination_name(explanation.preset, explanation.tune), row.combination);
    EXPECT_TRUE(explanation.changed.empty()) << explained_explanation.text();
  }
}

TEST(Explain, TellsTheEncoderByHeaderOrByNamesAndMarksOtherVersions) {
  const struct {
    const char* name;
    std::string settings_text;
    const char* heading;
    // Tells only how well the version fits the data, not whether an encoder was found: "unknown
    // encoder" is exact too. It is false for a version outside the ranges, where the nearest range
    // is used (r3200 gets r2937-r3192), and for a core number that two ranges share. A text
    // without a version counts as exact.
    bool exact;
  } cases[] = {
      {"x264 names without header", "start=1 cabac=1 ref=3 b_pyramid=2 me_range=16",
       "x264 preset medium", true},
      {"x265 names without header", "start=1 ref=3 b-pyramid ctu=64 sao", "x265 preset medium",
       true},
      {"header decides over names", "x265 (build 199) - 3.5+1:[Linux] - options: b_pyramid=2",
       "x265 preset medium", true},
      {"x264 revision past every range", "x264 - core 165 r3200 - options: cabac=1 ref=3",
       "x264 preset medium (approximate: data of x264 r2937-r3192)", false},
      {"x264 revision before every range", "x264 - core 100 r1700 ab - options: cabac=1",
       "x264 preset medium (approximate: data of x264 r1795-r1801)", false},
      {"x264 revision inside a range", "x264 - core 150 r2800 ab - options: cabac=1 ref=3",
       "x264 preset medium", true},
      {"x264 core alone, of one range", "x264 - core 112 - options: cabac=1 ref=3",
       "x264 preset medium", true},
      {"x264 core alone, of two ranges", "x264 - core 148 - options: cabac=1 ref=3",
       "x264 preset medium (approximate: data of x264 r2036-r2710)", false},
      {"x265 release of the data", "x265 (build 215) - 4.1+1:[Linux] - options: ctu=64 ref=3",
       "x265 preset medium", true},
      {"x265 release past every range", "x265 (build 230) - 4.3:[Linux] - options: ref=3",
       "x265 preset medium (approximate: data of x265 4.0-4.2)", false},
      {"x265 release without its own defaults", "x265 (build 130) - 2.4:[Linux] - options: ref=3",
       "x265 preset medium (approximate: data of x265 2.4-2.9)", false},
      {"header cut before its version", "H.264/MPEG-4 AVC codec x264 - options: ref=3",
       "x264 preset medium", true},
      {"shared names only", "start=1 ref=3 bframes=3 keyint=250", "unknown encoder", true},
      {"nothing", "", "unknown encoder", true},
      {"bytes 0 and 0x80..0xFF", "start=1 b_pyramid=\0\xff cabac=\x80"s, "x264 preset medium",
       true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const Explained explained_explanation(row.settings_text);
    const Explanation& explanation = explained_explanation.explanation;
    EXPECT_EQ(corvalin::explanation_heading(explanation), row.heading);
    EXPECT_EQ(explanation.exact, row.exact);
  }
}

TEST(Explain, ChangedLinesGiveThePresetsValueOrSayItIsNotSet) {
  // The s suffix keeps the bytes behind the byte 0 in the text. The entry itself ends at that
  // byte, so qpmin is shown with an empty value and the \x80 appears nowhere.
  const std::string settings_text =
      "x264 - core 164 - options: cabac=1 ref=6 threads=12 slices=4 psy_rd=1.00:0.00 "
      "qpmin=\0\x80 "s;
  const corvalin::ParsedSettings parsed = corvalin::parse(settings_text);
  const auto entries = corvalin::pane_entries(parsed.items, false);
  const Explanation explanation = corvalin::explain(settings_text, entries);
  // The entries count from 0: cabac, ref, threads, slices, psy_rd, qpmin. ref and qpmin differ
  // from the preset, giving 1 and 5; threads and slices are the two context parameters; cabac and
  // psy_rd are as medium has them.
  std::vector<std::size_t> indexes;
  for (const auto& changed : explanation.changed) indexes.push_back(changed.entry_index);
  EXPECT_EQ(indexes, (std::vector<std::size_t>{1, 5}));
  EXPECT_EQ(corvalin::explanation_text(explanation, entries),
            "x264 preset medium\n"
            "ref=6 (preset: 3)\n"
            "qpmin= (preset: 0)\n"
            "2 context parameters left out\n"
            "preset data: x264 r2937-r3192, made with 0.164.3095 baee400\n");
  EXPECT_EQ(corvalin::explanation_status(explanation), "x264 preset medium, 2 changed");
  const struct {
    const char* name;
    // An index into entries, not into the list of changes: 5 finds the second change.
    std::size_t selected;
    const char* status;
  } selections[] = {
      {"changed entry", 1, "x264 preset medium, 2 changed - ref=6 (preset: 3)"},
      {"last changed entry", 5, "x264 preset medium, 2 changed - qpmin= (preset: 0)"},
      {"entry as the preset has it", 0, "x264 preset medium, 2 changed"},
      {"context entry", 2, "x264 preset medium, 2 changed"},
      {"index past the entries", 99, "x264 preset medium, 2 changed"},
  };
  for (const auto& row : selections) {
    SCOPED_TRACE(row.name);
    // For index 99 an empty text is passed, as reading entries there would run past its end. The
    // status then stays the plain one, as for an entry that is not changed.
    EXPECT_EQ(
        corvalin::explanation_status(explanation, row.selected,
                                     row.selected < entries.size() ? entries[row.selected] : ""),
        row.status);
  }

  // medium+fastdecode turns SAO off but weighted prediction too: one
  // difference each, and the tie goes to no tune.
  const std::string x265 =
      "start=1 no-sao rd=3 ctu=64 weightp b-adapt=2 cutree aq-mode=2 unknown-switch";
  const Explained explained_switches(x265);
  // A switch shows the preset's form of it, sao against no-sao, and a key the data does not know
  // is "not set". The text has no version, so the 4.0-4.2 data is used without being called
  // approximate.
  EXPECT_EQ(explained_switches.text(),
            "x265 preset medium\n"
            "no-sao (preset: sao)\n"
            "unknown-switch (preset: not set)\n"
            "0 context parameters left out\n"
            "preset data: x265 4.0-4.2, made with 4.2\n");
}

TEST(Explain, StatusNamesTheTuneAndAnApproximateMatch) {
  Explanation explanation;
  explanation.encoder = Encoder::x264;
  explanation.preset = "slow";
  explanation.tune = "film";
  // The status without a selected entry needs only the number of changes, so three blank ones will
  // do.
  explanation.changed.resize(3);
  EXPECT_EQ(corvalin::explanation_status(explanation), "x264 preset slow + tune film, 3 changed");
  explanation.exact = false;
  EXPECT_EQ(corvalin::explanation_status(explanation),
            "x264 preset slow + tune film, 3 changed, approximate");
  // An Explanation without an encoder gives this text alone, with no count of changes behind it.
  EXPECT_EQ(corvalin::explanation_status(Explanation{}), "unknown encoder");
}

TEST(Explain, ChangedLinesKeepEachEntryAndValueOnItsLine) {
  Explanation explanation;
  explanation.encoder = Encoder::x264;
  explanation.preset = "medium";
  // The numbers are indexes into the entries below. A preset value is text and is escaped like the
  // entry, so "3\t" prints as 3\t on its line; nullopt prints as "not set".
  explanation.changed = {{0, "3\t"}, {1, std::nullopt}};
  // The closing space is dropped in the output. Control bytes and backslashes are escaped, while
  // 0x80 and 0xFF go through as they are.
  const std::vector<std::string_view> entries = {"ref=a\r\nb\\ ", "\x01\x80\xff "};
  EXPECT_EQ(corvalin::explanation_text(explanation, entries),
            "x264 preset medium\n"
            "ref=a\\r\\nb\\\\ (preset: 3\\t)\n"
            "\\x01\x80\xff (preset: not set)\n"
            "0 context parameters left out\n");
  // The window's status line shows the bytes as they are.
  EXPECT_EQ(corvalin::explanation_status(explanation, 0, entries[0]),
            "x264 preset medium, 2 changed - ref=a\r\nb\\ (preset: 3\t)");
}

// kvazaar, uvg266, x262 and aomenc have no preset data: said so, and no
// preset of x264's or x265's is chosen for them, though x262 writes x264's keys.
TEST(Explain, SaysThereIsNoPresetDataForOtherEncoders) {
  // The x262 text opens with an x264 header, so that header does not settle the matter alone: with
  // mpeg2=1 among its options the text must still be named x262.
  const struct {
    const char* name;
    std::string text;
    const char* heading;
  } cases[] = {
      {"kvazaar", "Kvazaar HEVC Encoder v. 2.3.2 - options: 64x64 deblock=1:0:0 qp=22",
       "kvazaar (no preset data)"},
      {"uvg266", "uvg266 VVC Encoder v. 0.8.1 - options: 64x64 qp=22", "uvg266 (no preset data)"},
      {"x262", "x264 - core 142 - options: cabac=0 ref=1 mpeg2=1 bframes=3",
       "x262 (no preset data)"},
      {"aomenc", "aomenc v3.6.0 - ENCODER_SETTINGS tag - options: cpu-used=8",
       "aomenc (no preset data)"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const corvalin::ParsedSettings parsed = corvalin::parse(row.text);
    const std::vector<std::string_view> entries = corvalin::pane_entries(parsed.items, false);
    const corvalin::Explanation explanation = corvalin::explain(row.text, entries);
    EXPECT_EQ(corvalin::explanation_heading(explanation), row.heading);
    EXPECT_EQ(corvalin::explanation_status(explanation), row.heading);
    EXPECT_TRUE(explanation.preset.empty());
    // Without preset data the full text is the heading and a LF, with no line for context
    // parameters or for the data used.
    EXPECT_EQ(corvalin::explanation_text(explanation, entries), std::string(row.heading) + "\n");
  }
}
