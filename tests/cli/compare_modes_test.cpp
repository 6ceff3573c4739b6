// corvalin-cli --diff and --table end to end, on real streams and pasted text.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <sstream>
#include <string>

#include "cli_run.hpp"

using cli_run::quoted;
using cli_run::run;
using namespace std::string_literals;

namespace {

// Has to stay above the three paths below: namespace-scope objects of one file are initialised in
// the order of their definitions, and each path is built from this string.
const std::string fixtures = CORVALIN_FIXTURES;
const std::string medium = fixtures + "/x264-medium.264";
const std::string slow = fixtures + "/x264-slow.264";
const std::string x265 = fixtures + "/x265-default.265";

// Gathers the names on the lines that begin with sign: '-' for A's side, '+' for B's, a space for
// context lines. The result is a set, so neither the order of the lines nor a repeated name shows
// in it; the tests that care about order compare the output text itself.
std::set<std::string> keys_of_lines(const std::string& text, char sign) {
  std::set<std::string> keys;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != sign) continue;
    // The count is the position of '=' less the sign: in "-ref=3" it stands at 4, so three
    // characters from position 1 give "ref". In a bare switch such as "+no-eob" find returns npos,
    // the count becomes huge and substr takes the rest of the line, so the name keeps its "no-".
    keys.insert(line.substr(1, line.find('=') - 1));
  }
  return keys;
}

}  // namespace

// As with the diff tool, status 1 means that the sources differ, 0 that they agree and 2 that no
// comparison was made. The exact text also fixes the order of the rows, which is not alphabetical:
// trellis comes before direct.
TEST(CompareModes, PresetSlowAgainstMediumChangesExactlyThePresetsKeys) {
  const cli_run::CliRun result = run("--diff " + quoted(medium) + " " + quoted(slow));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "");
  // x264 0.164's --preset slow over medium: --direct auto --rc-lookahead 50
  // --ref 5 --subme 8 --trellis 2. Changed keys come as a "-" line, then "+".
  EXPECT_EQ(result.out,
            "-ref=3\n+ref=5\n-subme=7\n+subme=8\n-trellis=1\n+trellis=2\n-direct=1\n+direct=3\n"
            "-rc_lookahead=40\n+rc_lookahead=50\n");
  // Used twice: for the plain diff and for --all, where the added context lines must leave the set
  // of changed keys as it is.
  const std::set<std::string> preset_keys = {"direct", "rc_lookahead", "ref", "subme", "trellis"};
  EXPECT_EQ(keys_of_lines(result.out, '-'), preset_keys);

  // --all adds every other key of the stream as a context line.
  const cli_run::CliRun all = run("--diff --all " + quoted(medium) + " " + quoted(slow));
  EXPECT_EQ(all.status, 1);
  // 23 is the length of the expected start: 9 bytes for the cabac line and 7 for each ref line,
  // line feeds included. The unchanged key stands in its place before the changed pair.
  EXPECT_EQ(all.out.substr(0, 23), " cabac=1\n-ref=3\n+ref=5\n");
  EXPECT_EQ(keys_of_lines(all.out, '-'), preset_keys);
  // A changed key must not appear a second time as a context line, while an unchanged one such as
  // aq must appear. On a set, count gives 0 or 1.
  EXPECT_EQ(keys_of_lines(all.out, ' ').count("ref"), 0u);
  EXPECT_EQ(keys_of_lines(all.out, ' ').count("aq"), 1u);
}

// Equality is judged by the settings, not by where they come from: the same file twice, a raw
// stream against a Matroska file, and a paste against a stream. The paste is made while the table
// is being built, by a nested run() whose display output gets a header put in front; run() numbers
// its directories, so the two calls don't collide.
TEST(CompareModes, SameSettingsExitZeroWithoutOutput) {
  const struct {
    const char* name;
    std::string args;
    std::string input;
  } cases[] = {
      {"x265 against itself", "--diff " + quoted(x265) + " " + quoted(x265), ""},
      {"raw stream against its container",
       "--diff " + quoted(x265) + " " + quoted(fixtures + "/x265-default.mkv"), ""},
      {"paste of the same string", "--diff - " + quoted(medium),
       "x264 - core 164 - options: " + run("--format display " + quoted(medium)).out},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The rows without "-" among their sources pass an empty input here.
    const cli_run::CliRun result = run(row.args, row.input);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
  }
}

TEST(CompareModes, PasteAgainstFileShowsSwitchesAsWritten) {
  // The paste names its side "-"; a switch keeps its no- form.
  const cli_run::CliRun result =
      run("--diff " + quoted(x265) + " -", "--preset slow --wpp --ctu 32");
  EXPECT_EQ(result.status, 1);
  // The file is A and the paste is B, so '-' lines hold the file's values and '+' lines the
  // paste's. The line feed at the front of each searched text ties it to the start of a line, and
  // the pair in one string demands that the two lines follow each other.
  EXPECT_NE(result.out.find("\n-no-wpp\n+wpp\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\n-ctu=64\n+ctu=32\n"), std::string::npos);
  // preset is searched for as a '+' line alone, being a word of the pasted command line.
  EXPECT_NE(result.out.find("\n+preset=slow\n"), std::string::npos);
}

TEST(CompareModes, JsonAndExcelForms) {
  const cli_run::CliRun json = run("--diff --format json " + quoted(medium) + " -", "ref=5 wpp");
  EXPECT_EQ(json.status, 1);
  const auto object = nlohmann::json::parse(json.out);
  EXPECT_EQ(object["a"], medium);
  EXPECT_EQ(object["b"], "-");
  // A key that one side lacks has null there, not an empty string. Here the rows follow the
  // stream, cabac then ref, and the paste's own wpp comes last, its bare switch written as "yes".
  EXPECT_EQ(object["rows"][0],
            nlohmann::json::parse(R"({"key":"cabac","a":"1","b":null,"status":"only_a"})"));
  EXPECT_EQ(object["rows"][1],
            nlohmann::json::parse(R"({"key":"ref","a":"3","b":"5","status":"changed"})"));
  EXPECT_EQ(object["rows"].back(),
            nlohmann::json::parse(R"({"key":"wpp","a":null,"b":"yes","status":"only_b"})"));

  const cli_run::CliRun all = run("--diff --all --format json - -", "");
  EXPECT_EQ(all.status, 2);  // one standard input only

  // With --all the equal keys are rows too, so the list is filled although the status is 0. Row 1
  // is ref again because cabac is row 0.
  const cli_run::CliRun same = run("--diff --all --format json " + quoted(medium) + " " +
                                   quoted(fixtures + "/x264-medium.mkv"));
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(nlohmann::json::parse(same.out)["rows"][1],
            nlohmann::json::parse(R"({"key":"ref","a":"3","b":"3","status":"same"})"));

  // Without --all the sheet holds the changed keys alone. Its header shows the paths as they were
  // given, and each row ends in a carriage return and line feed.
  const cli_run::CliRun excel = run("--diff --format excel " + quoted(medium) + " " + quoted(slow));
  EXPECT_EQ(excel.status, 1);
  EXPECT_EQ(excel.out, "parameter\t" + medium + "\t" + slow +
                           "\r\nref\t3\t5\r\nsubme\t7\t8\r\ntrellis\t1\t2\r\ndirect\t1\t3\r\n"
                           "rc_lookahead\t40\t50\r\n");
}

// x265 3.5 and 3.6 write two keys in different forms (hist-scenecut=0 and
// no-hist-scenecut, no-temporal-layers and temporal-layers=0): the same
// preset's encodes differ only in the keys one version writes, and standard
// error says so; the output stays a diff of the settings.
TEST(CompareModes, TwoX265VersionsOfOnePresetShowNoFormOnlyDifference) {
  const std::string old_one = fixtures + "/explain/x265-3.5-medium.265";
  const std::string new_one = fixtures + "/explain/x265-3.6-medium.265";
  // Standard error is compared whole, so the order counts as well: first the key that A's version
  // alone writes, then those of B's. The notes name a key without "no-" (eob), while the diff
  // prints the switch as written (no-eob).
  const std::string notes =
      "corvalin-cli: hist-threshold: x265 3.5 writes it, x265 3.6 does not\n"
      "corvalin-cli: eob: x265 3.6 writes it, x265 3.5 does not\n"
      "corvalin-cli: eos: x265 3.6 writes it, x265 3.5 does not\n"
      "corvalin-cli: mcstf: x265 3.6 writes it, x265 3.5 does not\n"
      "corvalin-cli: sbrc: x265 3.6 writes it, x265 3.5 does not\n";
  const cli_run::CliRun result = run("--diff " + quoted(old_one) + " " + quoted(new_one));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "-hist-threshold=0.03\n+no-eob\n+no-eos\n+no-mcstf\n+no-sbrc\n");
  EXPECT_EQ(result.err, notes);

  // Every row: the keys of the two forms are context lines in A's form.
  const cli_run::CliRun all = run("--diff --all " + quoted(old_one) + " " + quoted(new_one));
  EXPECT_EQ(all.err, notes);
  EXPECT_NE(all.out.find("\n hist-scenecut=0\n"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("\n no-temporal-layers\n"), std::string::npos);
  // keys_of_lines cuts the value from hist-threshold=0.03 but leaves bare switches whole, hence
  // the names with "no-" in the second set.
  EXPECT_EQ(keys_of_lines(all.out, '-'), std::set<std::string>{"hist-threshold"});
  EXPECT_EQ(keys_of_lines(all.out, '+'),
            (std::set<std::string>{"no-eob", "no-eos", "no-mcstf", "no-sbrc"}));

  // Each against itself: nothing differs and nothing is said.
  for (const std::string& file : {old_one, new_one}) {
    SCOPED_TRACE(file);
    const cli_run::CliRun same = run("--diff " + quoted(file) + " " + quoted(file));
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "");
    EXPECT_EQ(same.err, "");
  }
}

// A missing file gives status 2 here, whereas --table reports it, goes on with the other files and
// ends with 1. Even with B missing, when A could be read, nothing may reach standard output.
TEST(CompareModes, TroubleExitsWith2AndPrintsNothing) {
  const std::string missing = fixtures + "/no-such-file.264";
  const struct {
    const char* name;
    std::string args;
    std::string err_has;
  } cases[] = {
      {"missing A", "--diff " + quoted(missing) + " " + quoted(x265),
       "corvalin-cli: " + missing + ": File not found\n"},
      {"missing B", "--diff " + quoted(x265) + " " + quoted(missing),
       "corvalin-cli: " + missing + ": File not found\n"},
      {"one source", "--diff " + quoted(x265), "--diff takes two sources"},
      {"three sources", "--diff " + quoted(x265) + " " + quoted(x265) + " " + quoted(x265),
       "--diff takes two sources"},
      {"two standard inputs", "--diff - -", "at most one source can be -"},
      {"format not for diff", "--diff --format param - " + quoted(x265), "--diff prints as"},
      {"--all without --diff", "--all " + quoted(x265), "--all goes with --diff"},
      {"--diff with --sort", "--diff --sort - " + quoted(x265), "take no --paste"},
      {"--diff with --table", "--diff --table - " + quoted(x265), "go alone"},
      {"table without files", "--table", "--table takes one FILE"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // "ref=3" goes to standard input in each row, so the rows with a "-" source have something
    // usable to read and fail because of their options.
    const cli_run::CliRun result = run(row.args, "ref=3");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(row.err_has), std::string::npos) << result.err;
  }
}

TEST(CompareModes, TableLinesUpEveryFileAndSkipsOnesThatFail) {
  const std::string missing = fixtures + "/no-such-file.264";
  const cli_run::CliRun result = run("--table " + quoted(medium) + " " + quoted(missing) + " " +
                                     quoted(slow) + " " + quoted(x265));
  // One file failed, so the status is 1 although the table was printed. The failed file gets no
  // empty column: four paths go in and the header names three.
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "corvalin-cli: " + missing + ": File not found\n");
  // getline splits at the line feed and leaves the carriage return on the line, which is why the
  // expected lines end in "\r".
  std::istringstream lines(result.out);
  std::string header, first, ref;
  std::getline(lines, header);
  std::getline(lines, first);
  std::getline(lines, ref);
  EXPECT_EQ(header, "parameter\t" + medium + "\t" + slow + "\t" + x265 + "\r");
  EXPECT_EQ(first, "cabac\t1\t1\t\r");  // x265 writes no cabac
  EXPECT_EQ(ref, "ref\t3\t5\t3\r");
  // x265's keys come after x264's, its switches as yes and no.
  EXPECT_NE(result.out.find("\r\nwpp\t\t\tno\r\n"), std::string::npos);
  // A tab stands before each file's cell, so two empty x264 cells followed by x265's value read
  // "\t\t\tyes". A switch written with "no-" is listed under its plain name with "no" as its
  // value.
  EXPECT_NE(result.out.find("\r\nopen-gop\t\t\tyes\r\n"), std::string::npos);
  EXPECT_NE(result.out.find("\r\nvbv-live-multi-pass\t\t\tno\r\n"), std::string::npos);
}
