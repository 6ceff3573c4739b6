// corvalin-cli -r and --sheet end to end: a tree made here, and the repo's
// fixtures in every sheet format.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.hpp"

using namespace std::string_literals;
using cli_run::CliRun;
using cli_run::quoted;
using cli_run::run;
namespace fs = std::filesystem;

namespace {

// Runs corvalin-cli over folders and files and checks standard output, standard error and exit
// status against exact text. Walk tests build a Tree on disk, run the tool on it and compare the
// rows in order; the expectations branch on whether the user may read the locked folder. Sheet
// tests run the same input through the TAB, CSV and JSON formats, using lines_of and parse_csv to
// split the results so that they can be compared cell by cell. The exit statuses told apart are 0
// for success, 1 for a run in which something failed, and 2 for arguments refused as a whole.
const std::string fixtures = CORVALIN_FIXTURES;

// A tree with what a collection holds besides streams. Removed at the end.
class Tree {
 public:
  // The process id in the name keeps test processes running at the same time out of each other's
  // trees, and whatever an earlier process with that id left is removed first.
  Tree() : root_(fs::temp_directory_path() / ("corvalin-walk-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "deep" / "nested");
    fs::copy_file(fixtures + "/x264-medium.264", root_ / "a b.264");
    fs::copy_file(fixtures + "/x265-default.265", root_ / "ctl\x01name.265");
    fs::copy_file(fixtures + "/x264-slow.264", root_ / "deep" / "nested" / "slow.264");
    fs::copy_file(fixtures + "/x265-noinfo.265", root_ / "noinfo.265");
    std::ofstream(root_ / "notes.txt") << "not a stream\n";
    // A hard link is the same file under a second name, so it counts as repeated. "a b.264" sorts
    // before "hard.264", which is why the row carries the first name.
    fs::create_hard_link(root_ / "a b.264", root_ / "hard.264");
    // The target is relative to the link's own folder, so "loop" leads back to the root; a walk
    // that followed it would meet the whole tree again.
    fs::create_directory_symlink(".", root_ / "loop");
    fs::create_symlink("deep/nested/slow.264", root_ / "link.264");
    fs::create_directories(root_ / "locked");
    fs::copy_file(fixtures + "/x264-medium.264", root_ / "locked" / "hidden.264");
    // This comes last because the file inside has to be copied while the folder can still be
    // written to.
    fs::permissions(root_ / "locked", fs::perms::none);
  }
  ~Tree() {
    // The permissions come back first: without them an ordinary user can't list the folder, and
    // remove_all could not empty it.
    fs::permissions(root_ / "locked", fs::perms::owner_all);
    fs::remove_all(root_);
  }
  [[nodiscard]] std::string path() const { return root_.string(); }

 private:
  fs::path root_;
};

// Root reads a folder whatever its permissions say.
bool locked_folder_is_readable() {
  // The effective id is what file permissions are checked against, so a test run with root's
  // rights through sudo counts as root too.
  return ::geteuid() == 0;
}

// Splits at LF only and drops it, so rows that end in CR LF keep their "\r"; that is why the
// expected rows and the header end in one. A final LF adds no empty line: "a\r\nb\r\n" gives "a\r"
// and "b\r".
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// RFC 4180, strictly: fields are bare (no quote, comma, CR or LF) or quoted
// with quotes doubled; every record ends in CR LF. Fails the test otherwise.
std::vector<std::vector<std::string>> parse_csv(const std::string& text) {
  // Each turn of the loop reads one field and then what ends it: a comma keeps the record open, CR
  // LF closes it. For example, a,"b,""c" and CR LF give one record with the fields a and b,"c. An
  // empty field before CR LF still counts, since the field is stored before its end is looked at.
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      ++i;
      while (true) {
        if (i >= text.size()) {
          ADD_FAILURE() << "unclosed quote";
          return records;
        }
        if (text[i] == '"') {
          // Two quotes in a row stand for one in the value, so both are stepped over and reading
          // goes on; a quote followed by anything else closes the field.
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field.push_back(text[i++]);
      }
    } else {
      // Stops at CR as well as at a comma, so a CR without its LF is caught by the check for the
      // record's end below.
      while (i < text.size() && text[i] != ',' && text[i] != '\r') {
        if (text[i] == '"' || text[i] == '\n') ADD_FAILURE() << "bare quote or LF at " << i;
        field.push_back(text[i++]);
      }
    }
    record.push_back(std::move(field));
    // A moved-from string holds an unspecified value, so it is cleared before the next field is
    // appended to it; the same goes for the record below.
    field.clear();
    if (i < text.size() && text[i] == ',') {
      ++i;
      continue;
    }
    // Also catches text after a closing quote, and a last record that stops without CR LF: at the
    // end of the text the comparison is with an empty string and fails.
    if (text.compare(i, 2, "\r\n") != 0) {
      ADD_FAILURE() << "record not ended by CR LF at " << i;
      return records;
    }
    i += 2;
    records.push_back(std::move(record));
    record.clear();
  }
  return records;
}

// Thirteen columns, numbered 0 to 12 in the checks below: encoder is 1, rate_control 6, ref 11 and
// source 12. Columns asked for with --keys follow from 13 on.
const std::string header =
    "path\tencoder\tversion\tpreset\ttune\tchanged\trate_control\tbit_depth\tresolution\tkeyint\t"
    "bframes\tref\tsource\r";

}  // namespace

// The whole output is compared, so order, repeats and skips are checked together. A locked folder
// gives one failed row in the place where its files would have stood, and the walk goes on to
// noinfo.265 after it.
TEST(Walk, ATreeGivesOneRowPerFileInByteOrder) {
  if (cli_run::under_wine()) {
    GTEST_SKIP() << "the tree holds a name with a control byte, which Windows refuses, and "
                    "symbolic links, which Wine shows as plain files; tests/win32 walks on Windows";
  }
  const Tree tree;
  const std::string root = tree.path();
  // With --sheet the rows take standard output and the summary goes to standard error; without it
  // the summary is on standard output, as the later tests expect.
  const CliRun result = run("-r --sheet --summary " + quoted(root));
  const std::vector<std::string> rows = lines_of(result.out);
  // hard.264 and link.264 are files already read; loop is not followed;
  // notes.txt is no stream; the control byte is quoted in its cell. Bit
  // depth and size come from the streams' parameter sets, also for the file
  // without settings (x264 writes neither in its settings).
  const std::vector<std::string> expected = {
      header,
      root +
          "/a b.264\tx264\t164\tmedium\t\t0\tcrf 23.0\t8\t64x64\t250\t3\t3\tx264 settings message "
          "in "
          "raw stream at byte 46\r",
      root +
          "/ctl\\x01name.265\tx265\t3.5+1-f0c1022b6\tmedium\t\t0\tcrf "
          "28.0\t8\t64x64\t250\t4\t3\tx265 settings message in raw stream at byte 99\r",
      root +
          "/deep/nested/slow.264\tx264\t164\tslow\t\t0\tcrf 23.0\t8\t64x64\t250\t3\t5\tx264 "
          "settings "
          "message in raw stream at byte 46\r",
      locked_folder_is_readable()
          ? root +
                "/locked/hidden.264\tx264\t164\tmedium\t\t0\tcrf 23.0\t8\t64x64\t250\t3\t3\tx264 "
                "settings message in raw stream at byte 46\r"
          : root + "/locked\tfailed" + std::string(11, '\t') + "Permission denied\r",
      root + "/noinfo.265\tnone\t\t\t\t\t\t8\t64x64\t\t\t\tnone\r",
  };
  EXPECT_EQ(rows, expected);
  // Files read: "a b.264", the control-byte name, slow.264 and noinfo.265, plus hidden.264 when
  // the folder opens. The locked folder is counted under failed, not here.
  const std::string files = locked_folder_is_readable() ? "5 files\n" : "4 files\n";
  // hidden.264 is a copy with the same bytes as "a b.264" but a file of its own, so it counts
  // again where the hard link does not.
  const std::string medium = locked_folder_is_readable() ? "2" : "1";
  EXPECT_NE(result.err.find(files), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("1\tskipped (not media)\n"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("2\trepeated (same file)\n"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(medium + "\tx264 preset medium\n"), std::string::npos) << result.err;
  if (locked_folder_is_readable()) {
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.err.find("0\tfailed\n"), std::string::npos) << result.err;
  } else {
    EXPECT_EQ(result.status, 1);
    // Only the first line is compared, since the summary follows it on the same stream.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1),
              "corvalin-cli: " + root + "/locked: Permission denied\n");
    EXPECT_NE(result.err.find("1\tfailed\n"), std::string::npos) << result.err;
  }
}

TEST(Walk, SettingsOfEveryFileUnderHeadersAndTheFolderArgumentWithoutR) {
  if (cli_run::under_wine()) {
    GTEST_SKIP() << "the tree holds a name with a control byte, which Windows refuses, and "
                    "symbolic links, which Wine shows as plain files; tests/win32 walks on Windows";
  }
  const Tree tree;
  const std::string root = tree.path();
  const CliRun walked = run("-r --source " + quoted(root));
  // Outside a sheet a name with a control byte is shown in shell quoting, byte 1 as $'\001', where
  // the sheet writes \x01 in the cell. Names without one, even "a b.264" with its space, stay
  // bare.
  std::string expected =
      root + "/a b.264: x264 settings message in raw stream at byte 46\n'" + root +
      "/ctl'$'\\001''name.265': x265 settings message in raw stream at byte 99\n" + root +
      "/deep/nested/slow.264: x264 settings message in raw stream at byte 46\n";
  if (locked_folder_is_readable()) {
    expected += root + "/locked/hidden.264: x264 settings message in raw stream at byte 46\n";
  }
  // With --source a file without settings is an answer, "none", and no failure: the status is 0
  // when the locked folder can be read. Printing the settings of the same file, below, gives an
  // error line and status 1.
  expected += root + "/noinfo.265: none\n";
  EXPECT_EQ(walked.out, expected);
  EXPECT_EQ(walked.status, locked_folder_is_readable() ? 0 : 1);

  // Settings as before: a header per file, the file without them reported.
  const CliRun printed = run("-r " + quoted(root + "/deep") + " " + quoted(root + "/noinfo.265"));
  EXPECT_EQ(printed.out.substr(0, printed.out.find('\n') + 1),
            "==> " + root + "/deep/nested/slow.264 <==\n");
  EXPECT_EQ(printed.err, "corvalin-cli: " + root +
                             "/noinfo.265: no encoder settings in the file"
                             " (HEVC video; nothing in it names the encoder)\n");
  EXPECT_EQ(printed.status, 1);

  const CliRun folder = run(quoted(root));
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, "corvalin-cli: " + root + ": is a folder (use -r)\n");
}

TEST(Sheet, EveryFormatOfTheFixturesParsesAndAgrees) {
  const std::string folder = quoted(fixtures);
  // The three runs differ only in the format, so row i of one describes the same file as row i of
  // the others.
  const CliRun tab = run("-r --sheet --keys me,rc-lookahead " + folder);
  const CliRun csv = run("-r --sheet --format csv --keys me,rc-lookahead " + folder);
  const CliRun json = run("-r --sheet --format json --keys me,rc-lookahead " + folder);
  for (const CliRun* result : {&tab, &csv, &json}) {
    EXPECT_EQ(result->status, 0);
    EXPECT_EQ(result->err, "");
  }
  const auto records = parse_csv(csv.out);
  const std::vector<std::string> tab_rows = lines_of(tab.out);
  const std::vector<std::string> json_rows = lines_of(json.out);
  ASSERT_EQ(records.size(), tab_rows.size());
  // JSON has no header line, so it is one line shorter, and record i is matched with JSON line i -
  // 1. These counts are asserted because the loop indexes all three lists.
  ASSERT_EQ(json_rows.size() + 1, records.size());
  // Keeps the test from passing on an empty or nearly empty folder, where the loop would compare
  // next to nothing.
  ASSERT_GT(records.size(), 50u);
  EXPECT_EQ(records[0].back(), "rc-lookahead");
  for (std::size_t i = 1; i < records.size(); ++i) {
    SCOPED_TRACE(records[i][0]);
    // Thirteen fixed columns and the two keys; asserted because cells up to 13 are read by index
    // below.
    ASSERT_EQ(records[i].size(), 15u);
    // The TAB row holds the same cells (no fixture path has a control byte).
    std::string joined;
    // An empty "joined" marks the first cell, which works because that cell is the path and so not
    // empty.
    for (const std::string& cell : records[i]) joined += (joined.empty() ? "" : "\t") + cell;
    EXPECT_EQ(joined + "\r", tab_rows[i]);
    const nlohmann::json object = nlohmann::json::parse(json_rows[i - 1]);
    // A cell shows a backslash as two, as it does every control byte as an
    // escape; the walk on Windows joins names with it.
    std::string path = object["path"];
    // Steps by two to pass both the inserted backslash and the one it doubles: a\b becomes a\\b
    // and the search resumes at b. A step of one would find the same backslash again without end.
    for (std::size_t at = 0; (at = path.find('\\', at)) != std::string::npos; at += 2)
      path.insert(at, 1, '\\');
    EXPECT_EQ(path, records[i][0]);
    EXPECT_EQ(object["encoder"], records[i][1]);
    // An empty cell corresponds to null in JSON, and a filled one to a number, not a string, hence
    // the conversion.
    const std::string ref = records[i][11];
    if (ref.empty()) {
      EXPECT_TRUE(object["ref"].is_null());
    } else {
      EXPECT_EQ(object["ref"], std::stoi(ref));
    }
    EXPECT_EQ(object["rate_control"].is_null() ? "" : object["rate_control"].get<std::string>(),
              records[i][6]);
    EXPECT_EQ(object["keys"]["me"].is_null() ? "" : object["keys"]["me"].get<std::string>(),
              records[i][13]);
  }
}

// Files that fail to read even for root: a link to nothing and a FIFO (which
// the reader refuses rather than wait on). Each has its row where the walk
// meets it, in every format, and its line on standard error as before.
TEST(Sheet, AFileThatFailsHasItsRowInEveryFormat) {
  if (cli_run::under_wine()) {
    GTEST_SKIP() << "the files fail as a dangling symbolic link and a FIFO, which Wine shows as "
                    "a missing file and one it may not open";
  }
  const fs::path root =
      fs::temp_directory_path() / ("corvalin-failed-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  // The names put the two failures between two readable files, so the test also shows that the
  // walk carries on after them. The comma in "b, gone.264" makes its CSV cell need quotes, while
  // the FIFO's path stays bare.
  fs::copy_file(fixtures + "/x264-slow.264", root / "a.264");
  fs::create_symlink("nowhere.264", root / "b, gone.264");
  ASSERT_EQ(::mkfifo((root / "c.264").c_str(), 0600), 0);
  fs::copy_file(fixtures + "/x265-noinfo.265", root / "d.265");
  const std::string dir = root.string();
  const std::string gone = dir + "/b, gone.264";
  const std::string fifo = dir + "/c.264";
  const std::string stderr_lines =
      "corvalin-cli: " + gone + ": File not found\ncorvalin-cli: " + fifo + ": is a FIFO\n";
  // Eleven tabs lead from encoder, column 1, to source, column 12, leaving the ten cells between
  // them empty; the reason for the failure takes the place of the source.
  const std::string no_cells(11, '\t');
  const std::string nulls =
      R"("version":null,"preset":null,"tune":null,"changed":null,"rate_control":null,)"
      R"("bit_depth":null,"resolution":null,"keyint":null,"bframes":null,"ref":null,)";
  // Each failed row also ends in an empty cell, or null in JSON, for the requested key "me".
  const struct {
    const char* name;
    std::string args;
    std::vector<std::string> failed_rows;  // the lines of the two failed files
  } cases[] = {
      {"TAB rows",
       "",
       {gone + "\tfailed" + no_cells + "File not found\t\r",
        fifo + "\tfailed" + no_cells + "is a FIFO\t\r"}},
      {"CSV",
       "--format csv",
       {'"' + gone + "\",failed,,,,,,,,,,,File not found,\r",
        fifo + ",failed,,,,,,,,,,,is a FIFO,\r"}},
      {"JSON",
       "--format json",
       {R"({"path":")" + gone + R"(","encoder":"failed",)" + nulls +
            R"("source":"File not found","keys":{"me":null}})",
        R"({"path":")" + fifo + R"(","encoder":"failed",)" + nulls +
            R"("source":"is a FIFO","keys":{"me":null}})"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const CliRun result = run("-r --sheet --keys me " + row.args + " " + quoted(dir));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, stderr_lines);
    std::vector<std::string> lines = lines_of(result.out);
    // The TAB and CSV sheets start with a header and JSON does not; dropping it lets the same
    // indexes serve all three.
    if (row.args.empty() || row.args == "--format csv") lines.erase(lines.begin());  // header
    ASSERT_EQ(lines.size(), 4u) << result.out;
    EXPECT_NE(lines[0].find("a.264"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], row.failed_rows[0]);
    EXPECT_EQ(lines[2], row.failed_rows[1]);
    EXPECT_NE(lines[3].find("d.265"), std::string::npos) << lines[3];
  }
  // The summary counts them as failed and shows no row.
  const CliRun summary = run("-r --summary " + quoted(dir));
  // "2 files" covers only a.264 and d.265. The skipped line stays at a count of 0, while no
  // repeated line appears here.
  EXPECT_EQ(summary.out,
            "2 files\n1\tno settings\n1\tx264 preset slow\n0\tskipped (not media)\n2\tfailed\n");
  EXPECT_EQ(summary.err, stderr_lines);
  EXPECT_EQ(summary.status, 1);
  fs::remove_all(root);
}

TEST(Sheet, TheOrderIsTheWalksWhateverTheThreads) {
  const std::string folder = quoted(fixtures);
  // One thread gives the reference order; sixteen may finish files in another order, yet the
  // output must match byte for byte.
  const CliRun one = run("-r --sheet --format json -j 1 " + folder + " " + folder + "/explain");
  const CliRun many = run("-r --sheet --format json -j 16 " + folder + " " + folder + "/explain");
  EXPECT_EQ(one.out, many.out);
  EXPECT_EQ(one.status, 0);
  // explain/ was walked inside the first folder: named again it repeats nothing.
  EXPECT_EQ(lines_of(one.out).size(),
            lines_of(run("-r --sheet --format json " + folder).out).size());
  // slow.264 is named twice and gives two lines, unlike a repeat met in a walk, and it comes first
  // although medium.264 sorts before it: named files keep the order of the arguments.
  const CliRun files =
      run("--source -j 16 " + quoted(fixtures + "/x264-slow.264") + " " +
          quoted(fixtures + "/x264-medium.264") + " " + quoted(fixtures + "/x264-slow.264"));
  EXPECT_EQ(lines_of(files.out).size(), 3u);  // named files are read as given
  EXPECT_EQ(files.out.substr(0, files.out.find(':')), fixtures + "/x264-slow.264");
}

TEST(Sheet, SummaryAloneAndUsageErrors) {
  const CliRun summary = run("--summary " + quoted(fixtures + "/x264-slow.264") + " " +
                             quoted(fixtures + "/x265-noinfo.265"));
  EXPECT_EQ(summary.out,
            "2 files\n1\tno settings\n1\tx264 preset slow\n0\tskipped (not media)\n0\tfailed\n");
  EXPECT_EQ(summary.status, 0);
  // Each of these combinations is refused with status 2, distinct from the 1 that a file which
  // can't be read gives, so the result doesn't depend on x.264 existing.
  const struct {
    const char* name;
    std::string args;
  } usage[] = {
      {"csv without a sheet", "--format csv x.264"},
      {"keys without a sheet", "--keys ref x.264"},
      {"a sheet in lines", "--sheet --format param x.264"},
      {"a sheet with --explain", "--sheet --explain x.264"},
      {"a walk of a paste", "-r --paste"},
  };
  for (const auto& row : usage) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(run(row.args).status, 2);
  }
}
