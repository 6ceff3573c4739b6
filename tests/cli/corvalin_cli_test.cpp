// corvalin-cli end to end: the real program on real streams and pasted text.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli_run.hpp"

using namespace std::string_literals;
using cli_run::CliRun;
using cli_run::quoted;
using cli_run::run;
using cli_run::slurp;
namespace fs = std::filesystem;

namespace {

// Defined before the paths that use it, since objects at namespace scope in one file are
// initialised from top to bottom.
const std::string fixtures = CORVALIN_FIXTURES;
const std::string x264 = fixtures + "/x264-medium.264";
const std::string x265 = fixtures + "/x265-default.265";

// Runs a shell command line with its standard error captured; `$CLI` names
// the program. For redirections that run() cannot make.
CliRun run_shell(const std::string& command_line) {
  // Unlike run(), this name has no counter, just the process id. That is enough while calls follow
  // one another, as the file is removed before returning; two calls at once in one process would
  // write to the same file.
  const fs::path err =
      fs::temp_directory_path() / ("corvalin-cli-" + std::to_string(::getpid()) + "-shell-err");
  // The braces make one group, so the redirection catches the standard error of each command in
  // the line, not just the last one's. The shell needs the semicolon before the closing brace. CLI
  // is set as one quoted word, and command lines must use it as "$CLI" in double quotes to keep a
  // path with spaces together.
  const std::string command = "CLI=" + quoted(cli_run::program()) + "; { " + command_line +
                              "; } 2> " + quoted(err.string());
  const int raw = std::system(command.c_str());
  // The status is the shell's, which for a pipeline is that of its last command; -1 means that the
  // shell did not exit normally. out stays empty because standard output is left to the command
  // line.
  CliRun result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", slurp(err)};
  fs::remove(err);
  return result;
}

// The size test comes first: with a tail longer than the text the subtraction would wrap round and
// compare would throw. An empty tail matches any text.
bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Just the start and the end of each output are compared. The ends matter because the separators
// differ: display and param leave a space after the last entry, text puts a space before each line
// break except the last, and excel ends its rows with a carriage return alone.
TEST(CorvalinCli, FormatsOfARealX264Stream) {
  // The last item is cut at the byte 0 in front of the stop byte; every format keeps its value.
  const struct {
    const char* name;
    std::string format;
    std::string starts;
    std::string ends;
  } cases[] = {
      {"lines", "", "cabac=1\nref=3\n",
       "\nqcomp=0.60\nqpmin=0\nqpmax=69\nqpstep=4\nip_ratio=1.40\naq=1:1.00\n"},
      {"display", "--format display", "cabac=1 ref=3 ", "ip_ratio=1.40 aq=1:1.00 "},
      {"text", "--format text", "cabac=1 \r\nref=3 \r\n", "ip_ratio=1.40 \r\naq=1:1.00\r\n"},
      {"excel", "--format excel", "cabac\t1 \rref\t3 \r", "ip_ratio\t1.40 \raq\t1:1.00 \r"},
      {"param", "--format param", "--cabac 1 --ref 3 ", "--ip_ratio 1.40 --aq 1:1.00 "},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // For the default format row.format is empty and the arguments begin with a space, which the
    // shell drops.
    const CliRun result = run(row.format + " " + quoted(x264));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.substr(0, row.starts.size()), row.starts);
    EXPECT_TRUE(ends_with(result.out, row.ends)) << result.out.substr(result.out.size() - 80);
  }
}

// The last switch can be there only if the text was read to its end, so the tail alone is checked.
TEST(CorvalinCli, X265SettingsLongerThanOneBlockArriveWhole) {
  const CliRun result = run(quoted(x265));
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(ends_with(result.out, "\nno-vbv-live-multi-pass\n"));
}

TEST(CorvalinCli, PastedTextOfEveryShape) {
  // Some rows turn on a detail. The input with a byte 0 needs the s suffix, or the string would
  // end there before the program saw it. In the sorted row B=1 precedes b=1 since it came first in
  // the input. In the unescaped row backslash and t become a real tab, which JSON then writes as
  // \t again. In the excel row the apostrophe before =1 is taken away, so the value is "=1" and
  // the line reads keyint==1.
  const struct {
    const char* name;
    std::string args;
    std::string input;
    std::string out;
  } cases[] = {
      {"settings string", "--paste", "x264 - core 164 - options: cabac=1 ref=3\n",
       "cabac=1\nref=3\n"},
      {"bare parameters", "--paste", "cabac=1 ref=3", "cabac=1\nref=3\n"},
      {"slash list", "--paste", "cabac=1 / ref=3 / deblock=1:0:0",
       "cabac=1\nref=3\ndeblock=1:0:0\n"},
      {"command line as param", "--paste --format param", "--preset slow --crf 18 --no-cabac",
       "--preset slow --crf 18 --no-cabac "},
      {"input ends at its first byte 0", "--paste", "a=1 b=2\0 c=3"s, "a=1\nb=2\n"},
      {"sorted case-insensitively, equal entries in order", "--paste --sort", "ref=3 B=1 aq=1 b=1",
       "aq=1\nB=1\nb=1\nref=3\n"},
      {"empty input gives one empty entry", "--paste", "", "\n"},
      {"an entry over two lines stays one line", "--paste", "--crf 18\r\n--preset slow",
       "crf=18\\r\\n--preset=slow\n"},
      // A line holding a space keeps the text from being one entry per line.
      {"bytes pass unchanged", "--paste --format display", "a=\xe9\r\nb c", "a=\xe9\r\nb c "},
      {"one entry per line", "--paste --format display", "a=\xe9\r\nb", "a=\xe9 b "},
      {"lines unescaped", "--paste --format json", "a=1\\tx\nb=C:\\\\\n",
       "{\"source\":\"-\",\"display\":\"a=1\\tx b=C:\\\\ \",\"items\":[\"a=1\\tx \",\"b=C:\\\\ "
       "\"]}\n"},
      {"excel rows unguarded", "--paste --format lines", "keyint\t'=1 \rwpp\t \r",
       "keyint==1\nwpp\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const CliRun result = run(row.args, row.input);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, row.out);
  }
}

// Each byte becomes the code point of the same number: 0xE9 turns into U+00E9 and 0x80 into
// U+0080. Written raw, such bytes would not be valid UTF-8 and the parser would throw.
TEST(CorvalinCli, JsonShowsEachByteAsTheCharacterOfItsNumber) {
  const CliRun result = run("--paste --format json", "a=\xe9\x01 b=\x80\xff");
  // ASSERT instead of EXPECT, because parsing the output of a failed run would only throw and hide
  // the cause.
  ASSERT_EQ(result.status, 0);
  ASSERT_TRUE(ends_with(result.out, "\n"));
  const auto object = nlohmann::json::parse(result.out);
  EXPECT_EQ(object["source"], "-");
  EXPECT_EQ(object["display"], "a=\u00e9\u0001 b=\u0080\u00ff ");
  EXPECT_EQ(object["items"], nlohmann::json::array({"a=\u00e9\u0001 ", "b=\u0080\u00ff "}));

  const CliRun files = run("--format json " + quoted(x264) + " " + quoted(x265));
  ASSERT_EQ(files.status, 0);
  const std::string first_line = files.out.substr(0, files.out.find('\n'));
  EXPECT_EQ(nlohmann::json::parse(first_line)["source"], x264);
  // Two files give two line feeds: one object per line, with no header between them as the display
  // format has.
  EXPECT_EQ(std::count(files.out.begin(), files.out.end(), '\n'), 2);
}

TEST(CorvalinCli, SeveralFilesGetHeadersAndAFailureDoesNotStopTheOthers) {
  const std::string missing = fixtures + "/no-such-file.264";
  const CliRun result =
      run("--format display " + quoted(x264) + " " + quoted(missing) + " " + quoted(x264));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "corvalin-cli: " + missing + ": File not found\n");
  // A single file is printed without a header, so this output can serve as the expected body of
  // both blocks below.
  const std::string display = run("--format display " + quoted(x264)).out;
  // The display text ends in a space without a line break, so a line feed comes before the second
  // header and none after the last block. The missing file in the middle leaves neither a header
  // nor an empty block.
  EXPECT_EQ(result.out, "==> " + x264 + " <==\n" + display + "\n==> " + x264 + " <==\n" + display);
}

TEST(CorvalinCli, UsageErrorsGiveOneLineAndExit2AndHelpExits0) {
  const struct {
    const char* name;
    std::string args;
    // The middle part of the message; the loop adds the program's name in front and the hint about
    // --help behind, and compares the whole of standard error.
    std::string line;
  } cases[] = {
      {"nothing to read", "", "give a FILE or --paste"},
      {"unknown format", "--format nope " + quoted(x264),
       "--format: 'nope' is not one of lines, display, text, excel, param, json, csv"},
      {"a format's number is no name", "--format 5 " + quoted(x264),
       "--format: '5' is not one of lines, display, text, excel, param, json, csv"},
      {"format without a name", "--format", "--format: 1 required FMT missing"},
      {"paste and a file", "--paste " + quoted(x264), "--paste excludes FILE"},
      {"unknown option", "--frobnicate", "The following argument was not expected: --frobnicate"},
      {"diff of one source", "--diff " + quoted(x264), "--diff takes two sources: FILE or -"},
      {"diff as text", "--diff --format text " + quoted(x264) + " " + quoted(x265),
       "--diff prints as lines (default), json or excel"},
      {"explain with source", "--explain --source " + quoted(x264),
       "--explain prints lines or json, not with --source"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const CliRun result = run(row.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "corvalin-cli: " + row.line + "\nTry 'corvalin-cli --help'.\n");
  }
  // Help that was asked for is a result: it goes to standard output with status 0, whereas the
  // rows above leave standard output empty.
  const CliRun help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: corvalin-cli"), std::string::npos);
}

TEST(CorvalinCli, ExplainNamesPresetTuneAndChangesOfFilesAndPastes) {
  const std::string film = fixtures + "/explain/ffmpeg-x264-slow-film.mkv";
  const std::string missing = fixtures + "/no-such-file.264";
  // In the row with changes seven parameters go in: ref and zones are listed, two are merely
  // counted as context, and the other three are not mentioned. An unknown encoder is an answer,
  // not a failure, so its status is 0. With two sources the header is printed even if just one of
  // them can be read.
  const struct {
    const char* name;
    std::string args;
    std::string input;
    int status;
    std::string out;
  } cases[] = {
      {"ffmpeg encode with preset and tune", "--explain " + quoted(film), "", 0,
       "x264 preset slow, tune film\n7 context parameters left out\npreset data: x264 r2937-r3192, "
       "made with 0.164.3095 baee400\n"},
      {"x265 run with its own log level", "--explain " + quoted(x265), "", 0,
       "x265 preset medium\n20 context parameters left out\n"
       "preset data: x265 3.4-3.6, made with 3.5\n"},
      {"pasted parameters with changes", "--explain --paste",
       "cabac=1 ref=6 deblock=1:0:0 b_pyramid=2 threads=3 slices=4 zones=0,9,q=20", 0,
       "x264 preset medium\nref=6 (preset: 3)\nzones=0,9,q=20 (preset: not set)\n"
       "2 context parameters left out\npreset data: x264 r2937-r3192, made with 0.164.3095 "
       "baee400\n"},
      {"pasted command line without encoder names", "--explain --paste", "--preset slow --crf 18",
       0, "unknown encoder\n"},
      {"several files, one missing", "--explain " + quoted(film) + " " + quoted(missing), "", 1,
       "==> " + film +
           " <==\nx264 preset slow, tune film\n7 context parameters left out\n"
           "preset data: x264 r2937-r3192, made with 0.164.3095 baee400\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const CliRun result = run(row.args, row.input);
    // Standard error is not compared in this table; it is printed when the status is not the
    // expected one.
    EXPECT_EQ(result.status, row.status) << result.err;
    EXPECT_EQ(result.out, row.out);
  }
}

TEST(CorvalinCli, ExplainAsJson) {
  const CliRun result = run("--explain --format json --paste",
                            "x265 (build 1) - 4.3 - options: no-sao rd=3 ctu=64 cutree weightp");
  ASSERT_EQ(result.status, 0) << result.err;
  // const matters: on a changeable object [] would add a null member for a missing key, and the
  // is_null checks would pass for a field that was never written.
  const auto object = nlohmann::json::parse(result.out);
  EXPECT_EQ(object["source"], "-");
  EXPECT_EQ(object["encoder"], "x265");
  EXPECT_EQ(object["preset"], "medium");
  EXPECT_TRUE(object["tune"].is_null());
  // The paste's header says 4.3, while the data named below covers 4.0-4.2; the preset is still
  // named, but the match is not given as exact.
  EXPECT_EQ(object["exact"], false);
  EXPECT_EQ(object["data"], "x265 4.0-4.2, made with 4.2");
  // key is the plain name, while value and preset_value keep the switch forms: "no-sao" in the
  // paste against "sao" in the preset. The other four settings are not reported.
  EXPECT_EQ(object["changed"],
            nlohmann::json::parse(R"([{"key":"sao","value":"no-sao","preset_value":"sao"}])"));
  EXPECT_EQ(object["context_left_out"], 0);

  // With no encoder recognised the fields stay in place: encoder and preset are null and changed
  // is an empty list, so a reader of the JSON needs no special case.
  const auto unknown = nlohmann::json::parse(run("--explain --format json --paste", "a=1").out);
  EXPECT_TRUE(unknown["encoder"].is_null());
  EXPECT_TRUE(unknown["preset"].is_null());
  EXPECT_EQ(unknown["changed"], nlohmann::json::array());
}

TEST(CorvalinCli, ExplainTakesOnlyLinesOrJson) {
  // Both elements are std::string already, each being a concatenation with quoted(), so the list
  // holds strings and the loop binds to them without copies.
  for (const std::string& args :
       {"--explain --format param " + quoted(x264), "--explain --source " + quoted(x264)}) {
    SCOPED_TRACE(args);
    const CliRun result = run(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("--explain prints lines or json"), std::string::npos);
  }
}

// The two kinds of failure have different statuses: 1 when a file was read but holds no settings,
// 2 when the options don't go together. Standard output stays empty in both.
TEST(CorvalinCli, ExplainFailsAsTheSettingsDoAndGoesWithoutTheCompareModes) {
  const std::string noinfo = fixtures + "/x265-noinfo.265";
  const struct {
    const char* name;
    std::string args;
    int status;
    std::string err_part;
  } cases[] = {
      {"file without settings", "--explain " + quoted(noinfo), 1,
       noinfo + ": no encoder settings in the file (HEVC video; nothing in it names the encoder)"},
      {"with --diff", "--explain --diff " + quoted(x264) + " " + quoted(x264), 2,
       "--explain goes without --diff and --table"},
      {"with --table", "--explain --table " + quoted(x264), 2,
       "--explain goes without --diff and --table"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const CliRun result = run(row.args);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(row.err_part), std::string::npos) << result.err;
  }
}

TEST(CorvalinCli, ReproducePrintsOneShellLinePerSourceAndFailsAsTheSettingsDo) {
  const std::string film = fixtures + "/explain/ffmpeg-x264-slow-film.mkv";
  const std::string noinfo = fixtures + "/x265-noinfo.265";
  // Status 0 also covers lines that come with a remark, such as the second pass or the nearest
  // quality; 1 means that a source gave no settings to work from, 2 that the options were wrong.
  // In the row with control bytes each one stands in its own $'...' between plainly quoted pieces,
  // so a line feed inside a value cannot break the printed command in two.
  const struct {
    const char* name;
    std::string args;
    std::string input;
    int status;
    std::string out;
    // An empty string here checks nothing, since find("") succeeds on any text; those rows say
    // nothing about standard error.
    std::string err_part;
  } cases[] = {
      {"x264 file, encoder form by default", "--reproduce " + quoted(film), "", 0,
       "--preset slow --tune film --crf 23.0 --level 1\n", ""},
      {"x264 file, ffmpeg form", "--reproduce=ffmpeg " + quoted(film), "", 0,
       "-c:v libx264 -preset slow -tune film -crf 23.0 -x264-params level=1\n", ""},
      {"several files get headers, one without settings",
       "--reproduce " + quoted(film) + " " + quoted(noinfo), "", 1,
       "==> " + film + " <==\n--preset slow --tune film --crf 23.0 --level 1\n",
       noinfo + ": no encoder settings in the file (HEVC video; nothing in it names the encoder)"},
      {"paste of a second pass with a quoted value", "--reproduce --paste",
       "x264 - core 164 - options: cabac=0 ref=3 rc=2pass bitrate=300 zones=0,1,q=2\xe9", 0,
       "--preset medium --tune fastdecode --pass 2 --bitrate 300 --zones '0,1,q=2\xe9'\n",
       "-: the second pass: first run the same options with --pass 1"},
      {"control bytes in values are shell escapes, one line", "--reproduce --paste",
       "x264 - core 164 - options: cabac=1 ref=3 zz=a\x1b[31mb\a yy=c\nd", 0,
       "--preset medium --zz 'a'$'\\033''[31mb'$'\\a' --yy 'c'$'\\n''d'\n", ""},
      // HandBrake gives no constant quantiser: the line has the nearest.
      {"HandBrake form of an x264 qp", "--reproduce=handbrake --paste",
       "x264 - core 164 - options: cabac=1 ref=3 rc=cqp mbtree=0 qp=20", 0,
       "--encoder x264 --encoder-preset medium --encoder-tune zerolatency --quality 20\n",
       "-: rc: HandBrake sets the rate control after the options, crf from --quality or a "
       "bitrate from --vb; no option gives a constant quantiser: --quality 20 is the nearest"},
      {"HandBrake form of an x265 qp", "--reproduce=handbrake --paste",
       "x265 (build 199) - 3.5+1:[Linux] - H.265/HEVC codec - options: rc=cqp qp=25", 0,
       "--encoder x265 --encoder-preset medium --quality 25\n", "--quality 25 is the nearest"},
      {"paste of another encoder's settings", "--reproduce --paste", "a=1 b=2", 1, "",
       "-: neither x264 nor x265 settings"},
      {"an unknown form", "--reproduce=mencoder --paste", "", 2, "",
       "--reproduce takes encoder, ffmpeg or handbrake"},
      {"with --sort", "--reproduce --sort " + quoted(film), "", 2, "",
       "--reproduce prints lines or json"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Standard output is compared in full, so a remark that slipped into the command line would
    // fail the row.
    const CliRun result = run(row.args, row.input);
    EXPECT_EQ(result.status, row.status) << result.err;
    EXPECT_EQ(result.out, row.out);
    EXPECT_NE(result.err.find(row.err_part), std::string::npos) << result.err;
  }
}

TEST(CorvalinCli, ReproduceJsonNamesTheFormANoteHoldsFor) {
  // A media inspector's line: HandBrake cannot take the constant quantiser
  // nor, without the stream, know the colour; the cqm file no form can take.
  const CliRun result =
      run("--reproduce --format json --paste",
          "Encoding settings : cabac=1 / ref=3 / cqm=2 / rc=cqp / mbtree=0 / qp=20");
  EXPECT_EQ(result.status, 0) << result.err;
  const auto object = nlohmann::json::parse(result.out);
  EXPECT_EQ(object["forms"]["encoder"], "--preset medium --tune zerolatency --qp 20");
  EXPECT_EQ(object["forms"]["handbrake"],
            "--encoder x264 --encoder-preset medium --encoder-tune zerolatency --quality 20");
  // Key and form are gathered in the order of the output, and comparing vectors checks that order
  // and the number of notes as well. A null form marks a note that holds for each form, as for
  // cqm; the other two concern HandBrake alone.
  std::vector<std::pair<std::string, nlohmann::json>> notes;
  for (const auto& note : object["not_reproducible"]) notes.emplace_back(note["key"], note["form"]);
  EXPECT_EQ(notes, (std::vector<std::pair<std::string, nlohmann::json>>{
                       {"cqm", nullptr}, {"colour", "handbrake"}, {"rc", "handbrake"}}));
}

TEST(CorvalinCli, ContainersGiveTheItemsOfTheirRawStreamAndSourceSaysWhere) {
  const std::string hdr = fixtures + "/x265-hdr10.265";
  // The raw stream's output is the measure for the three containers below: they must give the same
  // bytes, not merely the same keys.
  const std::string raw = run(quoted(hdr)).out;
  // The settings stand behind the HDR messages whose 0x80 stops the fixed-place reader.
  EXPECT_NE(raw.find("\ncll=1000,400\nmin-luma=0\n"), std::string::npos);
  for (const char* name : {"x265-hdr10.mkv", "x265-hdr10.ts", "x265-hdr10-faststart.mp4"}) {
    SCOPED_TRACE(name);
    const CliRun result = run(quoted(fixtures + "/" + name));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, raw);
  }

  const std::string mkv = fixtures + "/x265-hdr10.mkv";
  const std::string noinfo = fixtures + "/x265-noinfo.ts";
  // For --source a file without settings is no failure: it prints "none" and the status stays 0,
  // while the modes that print settings end with 1 for such a file.
  const CliRun where = run("--source " + quoted(x264) + " " + quoted(mkv) + " " + quoted(noinfo));
  EXPECT_EQ(where.status, 0);
  EXPECT_EQ(where.out, x264 + ": x264 settings message in raw stream at byte 46\n" + mkv +
                           ": x265 settings message in Matroska at byte 924\n" + noinfo +
                           ": none\n");
  // A paste has no place in a file to report, so the combination is refused as a usage error.
  EXPECT_EQ(run("--source --paste", "a=1").status, 2);
}

TEST(CorvalinCli, AFileWithoutSettingsFailsInEveryFormatAndTheOthersGoOn) {
  const std::string none = fixtures + "/x265-noinfo.ts";
  for (const char* format : {"lines", "display", "text", "excel", "param", "json"}) {
    SCOPED_TRACE(format);
    const std::string args = "--format "s + format + " ";
    // The file without settings stands between two good ones, so both going on after it and
    // leaving no trace of it are tested.
    const CliRun result = run(args + quoted(x264) + " " + quoted(none) + " " + quoted(x265));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(
        result.err,
        "corvalin-cli: " + none +
            ": no encoder settings in the file (HEVC video; nothing in it names the encoder)\n");
    // The expected text comes from a run without the failing file. Equality means that it adds no
    // header, separator or empty object in any of the six formats.
    EXPECT_EQ(result.out, run(args + quoted(x264) + " " + quoted(x265)).out);
  }
}

TEST(CorvalinCli, FixedPlaceShowsWhatTheWindowShows) {
  const std::string none = fixtures + "/x265-noinfo.ts";
  // The same kind of file ends with status 1 in the test above; with --fixed-place it succeeds and
  // prints what it found. Just the presence of output is checked, not its content.
  const CliRun raw = run("--fixed-place --format display " + quoted(none));
  EXPECT_EQ(raw.status, 0);
  EXPECT_EQ(raw.err, "");
  EXPECT_FALSE(raw.out.empty());
  // A file with settings prints them as without the flag.
  EXPECT_EQ(run("--fixed-place " + quoted(x264)).out, run(quoted(x264)).out);
}

TEST(CorvalinCli, LostOutputGivesOneWriteErrorAndStatus1) {
  const std::string file = quoted(x264);
  // These commands need run_shell because run() always sends standard output to a file. A write to
  // /dev/full fails for lack of space, and >&- starts the program with no standard output at all.
  // That last row names two files and still expects a single message. In the paste row the program
  // is the last command of the pipeline, so its own status is the one returned.
  const struct {
    const char* name;
    std::string command;
    std::string err;
  } cases[] = {
      {"full disk", "\"$CLI\" " + file + " > /dev/full",
       "corvalin-cli: write error: No space left on device\n"},
      {"full disk, paste", "echo a=1 | \"$CLI\" --paste > /dev/full",
       "corvalin-cli: write error: No space left on device\n"},
      {"full disk, help", "\"$CLI\" --help > /dev/full",
       "corvalin-cli: write error: No space left on device\n"},
      {"closed standard output", "\"$CLI\" " + file + " " + file + " >&-",
       "corvalin-cli: write error: Bad file descriptor\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const CliRun result = run_shell(row.command);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, row.err);
  }
}

TEST(CorvalinCli, AReaderThatLeavesEndsTheProgramQuietly) {
  // Far more than a pipe holds, so the program still writes when head has gone.
  const std::string paste = "head -c 4000000 /dev/zero | tr '\\0' ' ' | sed 's/    /a=1 /g'";
  // The 4000000 blanks become a million entries "a=1 ", and head leaves after the first line of
  // the answer. In the second row the ignored signal is inherited by the commands the shell
  // starts, so the program is not ended by SIGPIPE and has to deal with the failed write itself.
  const struct {
    const char* name;
    std::string command;
  } cases[] = {
      {"SIGPIPE as the shell leaves it", paste + " | \"$CLI\" --paste | head -n 1 > /dev/null"},
      {"SIGPIPE ignored: the write fails with EPIPE",
       "trap '' PIPE; " + paste + " | \"$CLI\" --paste | head -n 1 > /dev/null"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const CliRun result = run_shell(row.command);
    // This is the status of head, the last command of the pipeline. The silence of the program is
    // seen in the next check, which covers the standard error of the whole line.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
  }
}

TEST(CorvalinCli, PathsWithALineFeedStayOnOneLine) {
  if (cli_run::under_wine()) GTEST_SKIP() << "no Windows name holds a line feed";
  const fs::path dir =
      fs::temp_directory_path() / ("corvalin-cli-lf-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // A real line feed in the name. quoted() passes it to the shell inside single quotes, where it
  // stays as it is.
  const std::string readable = (dir / "x264\nclip.264").string();
  fs::copy_file(x264, readable);
  const std::string missing = (dir / "missing\nname").string();
  const std::string shown_dir = dir.string();

  const CliRun result = run("--format display " + quoted(readable) + " " + quoted(missing));
  EXPECT_EQ(result.status, 1);
  // A name with a line feed is shown as a shell word, '...'$'\n''...', so that one message stays
  // one line; the paths in the other tests appear without quotes.
  EXPECT_EQ(result.err, "corvalin-cli: '" + shown_dir + "/missing'$'\\n''name': File not found\n");
  const std::string header = "==> '" + shown_dir + "/x264'$'\\n''clip.264' <==\n";
  EXPECT_EQ(result.out.substr(0, header.size()), header);
  // The one line feed is the header's: neither the name nor the display text adds another, and the
  // missing file has no header.
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1);

  const CliRun where = run("--source " + quoted(readable));
  EXPECT_EQ(
      where.out,
      "'" + shown_dir + "/x264'$'\\n''clip.264': x264 settings message in raw stream at byte 46\n");

  // JSON keeps the exact bytes.
  const CliRun json = run("--format json " + quoted(readable));
  // Compared with the path itself and not its shell form: JSON escapes the line feed and the
  // parser restores it.
  EXPECT_EQ(nlohmann::json::parse(json.out)["source"], readable);
  fs::remove_all(dir);
}

// The other encoders through every mode: where the settings were found, what
// the sheet names, what --reproduce gives, and what a file without them says.
TEST(CorvalinCli, OtherEncodersAndFilesWithoutSettingsInEveryMode) {
  const std::string aomenc = fixtures + "/aomenc.webm";
  const std::string kvazaar = fixtures + "/kvazaar.mkv";
  const std::string svtav1 = fixtures + "/svtav1.mkv";
  // Here standard error is compared whole, so an empty err means that nothing may be said.
  const struct {
    const char* name;
    std::string args;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {"a tag's place", "--source " + quoted(aomenc), 0,
       aomenc + ": ENCODER_SETTINGS tag in WebM at byte 289\n", ""},
      {"kvazaar's message", "--source " + quoted(kvazaar), 0,
       kvazaar + ": kvazaar settings message in Matroska at byte 874\n", ""},
      {"aomenc's command line back", "--reproduce " + quoted(aomenc), 0,
       "--quiet --cpu-used=8 --limit=3\n", ""},
      {"kvazaar not reproduced", "--reproduce " + quoted(kvazaar), 1, "",
       "corvalin-cli: " + kvazaar +
           ": no options are made for kvazaar settings (only for x264, x265 and aomenc)\n"},
      {"no preset data", "--explain " + quoted(kvazaar), 0, "kvazaar (no preset data)\n", ""},
      {"the encoder a file names", quoted(svtav1), 1, "",
       "corvalin-cli: " + svtav1 +
           ": no encoder settings in the file (made by Lavc59.37.100 libsvtav1, which writes "
           "none)\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const CliRun result = run(row.args);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.out, row.out);
    EXPECT_EQ(result.err, row.err);
  }
  // A sheet has a row for a file without settings too: svtav1 fails when its settings are asked
  // for, yet its encoder and version are listed. The two tabs at the end of each searched text
  // show that the cell after the version is empty.
  const CliRun sheet = run("--sheet " + quoted(svtav1) + " " + quoted(kvazaar));
  EXPECT_NE(sheet.out.find(svtav1 + "\tlibsvtav1\tLavc59.37.100\t\t"), std::string::npos)
      << sheet.out;
  EXPECT_NE(sheet.out.find(kvazaar + "\tkvazaar\t2.3.2\t\t"), std::string::npos) << sheet.out;
}

TEST(CorvalinCli, ASettingsTextCutAtItsLimitSaysHowManyBytesAreNotShown) {
  const fs::path dir =
      fs::temp_directory_path() / ("corvalin-cli-cut-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string options = "x264 - options:";
  while (options.size() < 65536 + 1200) options += " ref=3";
  // The loop adds six bytes at a time and overshoots: 15 bytes of header and 11121 entries make
  // 66741. Trimming to 66736 leaves exactly 1200 bytes beyond the limit of 65536.
  options.resize(65536 + 1200);
  const struct {
    const char* name;
    const char* file;
    std::string bytes;
    // What lies beyond 65536 bytes of settings text. Neither the bytes put in front nor the
    // closing \x80 count: in the second row 65836 bytes follow the 107 filler characters, which
    // gives 300.
    int cut_bytes;
  } cases[] = {
      {"raw stream", "long.264",
       "\0\0\0\1\x06\x05\xff"s +
           "\xdc\x45\xe9\xbd\xe6\xd9\x48\xb7\x96\x2c\xd8\x20\xd9\x23\xee\xef" + options + "\x80",
       1200},
      {"text at the fixed place", "long.txt",
       std::string(107, '#') + options.substr(0, 65536 + 300) + "\x80", 300},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = (dir / row.file).string();
    // The stream is a temporary, so it is closed at the end of this statement and the file is
    // complete before the program opens it.
    std::ofstream(path, std::ios::binary) << row.bytes;
    const std::string said = "corvalin-cli: " + path + ": settings text cut at 65536 bytes (" +
                             std::to_string(row.cut_bytes) + " bytes not shown)\n";

    const CliRun lines = run(quoted(path));
    // A cut text is still a result: the status stays 0, and standard error alone tells that
    // something is not shown. The JSON run repeats the message and gives the number as a field
    // too.
    EXPECT_EQ(lines.status, 0);
    EXPECT_EQ(lines.err, said);
    EXPECT_NE(lines.out.find("ref=3\n"), std::string::npos);

    const CliRun json = run("--format json " + quoted(path));
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.err, said);
    EXPECT_EQ(nlohmann::json::parse(json.out)["cut_bytes"], row.cut_bytes);
  }
  // A whole text has no such field and no word on standard error.
  const CliRun whole = run("--format json " + quoted(x264));
  EXPECT_EQ(whole.err, "");
  EXPECT_FALSE(nlohmann::json::parse(whole.out).contains("cut_bytes"));
  fs::remove_all(dir);
}

// run() would send the output to a regular file; run_shell lets it go to a device, the case in
// question, while standard error is still captured.
TEST(CorvalinCli, ASheetSentToADeviceThatIsNoTerminalGetsNoSummary) {
  // Windows' runtime takes NUL (where Wine puts /dev/null) for a terminal.
  const CliRun result = run_shell("\"$CLI\" --sheet " + quoted(x264) + " > /dev/null");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
}
