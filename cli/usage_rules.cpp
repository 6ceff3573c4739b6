/*
 * Checks a set of options against a table of forbidden combinations and gives the message of the
 * first one that applies. Each entry pairs a captureless predicate, true when the options are
 * wrong, with its text. usage_problem tries them from top to bottom, so the order decides which
 * message a user sees when several rules are broken, and later entries lean on what earlier ones
 * have already refused.
 */
#include "cli/usage_rules.hpp"

#include <algorithm>
#include <array>

#include "cli/reproduce_mode.hpp"

namespace corvalin::cli {
namespace {

bool lines_or_json(Format format) {
  return format == Format::lines || format == Format::json;
}

bool compared(const Options& o) {
  return o.diff || o.table;
}

// Moving an entry can change the message: --diff with - given three times breaks both the rule on
// standard input and the one on two sources, and reports the former because it stands higher.
const std::array rules{
    UsageRule{[](const Options& o) {
                // csv is refused here as well, so --reproduce with --format csv gets this message
                // and not the later one that points to --sheet.
                return o.reproduce &&
                       (o.sheet_mode() || o.recursive || o.explain || compared(o) || o.source ||
                        o.sorted || o.fixed_place || !lines_or_json(o.format));
              },
              "--reproduce prints lines or json, without other modes, --sort or --fixed-place"},
    UsageRule{
        [](const Options& o) { return o.reproduce && !reproduce_form(o.reproduce_form_name); },
        "--reproduce takes encoder, ffmpeg or handbrake"},
    UsageRule{[](const Options& o) {
                return o.sheet_mode() && (compared(o) || o.explain || o.source || o.sorted ||
                                          o.fixed_place || o.paste);
              },
              "--sheet and --summary go without --diff, --table, --explain, --source, "
              "--sort, --fixed-place and --paste"},
    UsageRule{[](const Options& o) {
                // Format::lines breaks this rule, so a sheet run must reach the rules with its
                // format already set to one of these three.
                return o.sheet_mode() && o.format != Format::excel && o.format != Format::csv &&
                       o.format != Format::json;
              },
              "--sheet prints excel (TAB rows, the default), csv or json"},
    UsageRule{[](const Options& o) { return !o.sheet && o.keys; }, "--keys goes with --sheet"},
    UsageRule{[](const Options& o) { return !o.sheet_mode() && o.format == Format::csv; },
              "--format csv goes with --sheet"},
    UsageRule{[](const Options& o) { return o.recursive && (o.paste || compared(o)); },
              "-r walks folders for the settings of each file, --sheet and --summary"},
    UsageRule{[](const Options& o) { return o.sheet_mode() && o.files.empty(); },
              "give a FILE or a folder"},
    UsageRule{[](const Options& o) { return o.explain && compared(o); },
              "--explain goes without --diff and --table"},
    UsageRule{[](const Options& o) { return o.explain && (o.source || !lines_or_json(o.format)); },
              "--explain prints lines or json, not with --source"},
    UsageRule{[](const Options& o) { return o.diff && o.table; }, "--diff and --table go alone"},
    UsageRule{[](const Options& o) {
                // --explain is not tested here because an earlier rule has already refused it
                // together with --diff or --table.
                return compared(o) && (o.paste || o.source || o.sorted || o.fixed_place);
              },
              "--diff and --table take no --paste, --source, --sort or --fixed-place"},
    UsageRule{[](const Options& o) { return o.table && o.all; }, "--all goes with --diff"},
    UsageRule{[](const Options& o) { return std::count(o.files.begin(), o.files.end(), "-") > 1; },
              "at most one source can be - (standard input)"},
    UsageRule{[](const Options& o) { return o.diff && o.files.size() != 2; },
              "--diff takes two sources: FILE or -"},
    UsageRule{[](const Options& o) {
                // csv cannot get this far: in a sheet mode the rule against --diff has stopped it,
                // and otherwise the --format csv rule has.
                return o.diff && !lines_or_json(o.format) && o.format != Format::excel;
              },
              "--diff prints as lines (default), json or excel"},
    UsageRule{[](const Options& o) { return o.table && o.files.empty(); },
              "--table takes one FILE or more"},
    UsageRule{[](const Options& o) { return o.table && o.format != Format::lines; },
              "--table prints one form only: leave out --format"},
    UsageRule{[](const Options& o) { return !compared(o) && o.all; }, "--all goes with --diff"},
    UsageRule{[](const Options& o) { return !compared(o) && !o.paste && o.files.empty(); },
              "give a FILE or --paste"},
};

}  // namespace

// The span views the static array, so it stays valid after the call.
std::span<const UsageRule> usage_rules() {
  return rules;
}

const char* usage_problem(const Options& options) {
  for (const UsageRule& rule : rules) {
    if (rule.broken(options)) return rule.message;
  }
  return nullptr;
}

}  // namespace corvalin::cli
