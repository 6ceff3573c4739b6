/*
 * Turns command lines into Options and checks which usage message, if any, they lead to, which
 * output format they end up with and how lists of sheet keys are split. A line goes through
 * parse(), where CLI11 fills the options and resolve() completes them, and then to
 * usage_problem(). The messages seen on the way are held against usage_rules(), so the table of
 * cases has to grow with the rules.
 */
#include "cli/usage_rules.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace corvalin::cli {
namespace {

// The options of a command line as corvalin-cli reads them, or the CLI11
// error.
struct Parsed {
  // Complete only while error is empty, since a line that CLI11 refuses never reaches resolve().
  Options options;
  // The text of the CLI11 exception, or empty when the line was parsed.
  std::string error;
};

// Words are split at white space alone, with no quoting, so a case can't hold an argument that is
// empty or has a space in it.
Parsed parse(const std::string& line) {
  std::vector<std::string> words{"corvalin-cli"};
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  // Pointers are taken only after the last word is in: a push_back can move the strings, and
  // data() of a moved short string would dangle.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  Parsed parsed;
  CLI::App app;
  declare_options(app, parsed.options);
  try {
    // The count includes the program name at argv[0], which CLI11 doesn't read as an option. No
    // null pointer ends argv, so the count alone marks its end.
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& error) {
    parsed.error = error.what();
    return parsed;
  }
  // Has to follow app.parse(), because it works on what the parsed line has set.
  resolve(app, parsed.options);
  return parsed;
}

// A line may break several rules, and only the first in order is reported. A case for a rule must
// therefore keep all the rules before it: "--diff - -" has the two sources that --diff wants and
// fails only for naming standard input twice.
TEST(UsageRules, TheFirstRuleBrokenNamesTheProblem) {
  const struct {
    const char* name;
    const char* line;
    const char* problem;  // nullptr: keeps every rule
  } cases[] = {
      {"a file", "a.mkv", nullptr},
      {"paste", "--paste", nullptr},
      {"nothing to read", "", "give a FILE or --paste"},
      {"reproduce a file as json", "--reproduce --format json a.mkv", nullptr},
      {"reproduce a paste for ffmpeg", "--reproduce=ffmpeg --paste", nullptr},
      {"reproduce with sort", "--reproduce --sort a.mkv",
       "--reproduce prints lines or json, without other modes, --sort or --fixed-place"},
      {"reproduce a sheet", "--reproduce --sheet a",
       "--reproduce prints lines or json, without other modes, --sort or --fixed-place"},
      {"reproduce as excel", "--reproduce --format excel a.mkv",
       "--reproduce prints lines or json, without other modes, --sort or --fixed-place"},
      {"reproduce for an unknown program", "--reproduce=vlc a.mkv",
       "--reproduce takes encoder, ffmpeg or handbrake"},
      {"sheet of a folder", "--sheet -r a", nullptr},
      {"sheet as csv with keys", "--sheet --format csv --keys ref,me a", nullptr},
      {"summary alone", "--summary a", nullptr},
      {"sheet with diff", "--sheet --diff a b",
       "--sheet and --summary go without --diff, --table, --explain, --source, --sort, "
       "--fixed-place and --paste"},
      {"summary with paste", "--summary --paste",
       "--sheet and --summary go without --diff, --table, --explain, --source, --sort, "
       "--fixed-place and --paste"},
      {"sheet as lines of text", "--sheet --format text a",
       "--sheet prints excel (TAB rows, the default), csv or json"},
      {"keys without a sheet", "--summary --keys ref a", "--keys goes with --sheet"},
      {"csv without a sheet", "--format csv a.mkv", "--format csv goes with --sheet"},
      {"recursive paste", "-r --paste",
       "-r walks folders for the settings of each file, --sheet and --summary"},
      {"recursive table", "-r --table a",
       "-r walks folders for the settings of each file, --sheet and --summary"},
      {"sheet of nothing", "--sheet", "give a FILE or a folder"},
      {"explain a diff", "--explain --diff a b", "--explain goes without --diff and --table"},
      {"explain as excel", "--explain --format excel a.mkv",
       "--explain prints lines or json, not with --source"},
      {"diff", "--diff a b", nullptr},
      {"diff of everything as json", "--diff --all --format json a -", nullptr},
      {"table", "--table a b c", nullptr},
      {"diff and table", "--diff --table a b", "--diff and --table go alone"},
      {"diff sorted", "--diff --sort a b",
       "--diff and --table take no --paste, --source, --sort or --fixed-place"},
      {"table of everything", "--table --all a", "--all goes with --diff"},
      {"standard input twice", "--diff - -", "at most one source can be - (standard input)"},
      {"standard input twice as files", "- a.mkv -",
       "at most one source can be - (standard input)"},
      {"standard input twice in a sheet", "--sheet - -",
       "at most one source can be - (standard input)"},
      {"standard input once in a sheet", "-r --sheet - folder", nullptr},
      {"diff of three", "--diff a b c", "--diff takes two sources: FILE or -"},
      {"diff as param", "--diff --format param a b",
       "--diff prints as lines (default), json or excel"},
      {"table of nothing", "--table", "--table takes one FILE or more"},
      {"table as json", "--table --format json a",
       "--table prints one form only: leave out --format"},
      {"all without diff", "--all a.mkv", "--all goes with --diff"},
  };
  // Holds each message once, however many cases lead to it: the reproduce cases with sort, with a
  // sheet and as excel add a single entry.
  std::set<std::string> reached;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const Parsed parsed = parse(row.line);
    // Ends the whole test, not just this row, because the options of a refused line would say
    // nothing about the rules.
    ASSERT_EQ(parsed.error, "");
    const char* problem = usage_problem(parsed.options);
    // Both sides turn a null pointer into "(none)", so the comparison is by text and no
    // std::string is built from null.
    EXPECT_EQ(problem ? std::string(problem) : "(none)", row.problem ? row.problem : "(none)");
    if (problem) reached.insert(problem);
  }
  // Each rule has its case: a rule that an earlier one hides would show here.
  for (const UsageRule& rule : usage_rules()) {
    // The count is 0 when no case led to the message, so a new rule without a case fails here.
    // Rules are told apart by message only: two with the same text would both pass on one case.
    EXPECT_EQ(reached.count(rule.message), 1u) << rule.message;
  }
}

TEST(UsageRules, TheSheetModesPrintExcelUnlessAFormatIsGiven) {
  EXPECT_EQ(parse("--sheet a").options.format, Format::excel);
  EXPECT_EQ(parse("--summary a").options.format, Format::excel);
  // A format given on the line wins over the default of the sheet modes.
  EXPECT_EQ(parse("--sheet --format json a").options.format, Format::json);
  EXPECT_EQ(parse("a.mkv").options.format, Format::lines);
}

TEST(UsageRules, KeysSplitAtEveryCommaKeepingEmptyOnes) {
  // The pieces of all the arguments form one list in their order, and the two commas in a row
  // leave an empty key between ref and me.
  EXPECT_EQ(sheet_keys({"ref,,me", "crf"}), (std::vector<std::string>{"ref", "", "me", "crf"}));
  // One empty argument still gives one empty key, while no argument at all gives none.
  EXPECT_EQ(sheet_keys({""}), std::vector<std::string>{""});
  EXPECT_EQ(sheet_keys({}), std::vector<std::string>{});
}

}  // namespace
}  // namespace corvalin::cli
