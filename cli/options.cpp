/*
 * Declares the command line to CLI11 and turns what was parsed into the values that the modes use.
 * The order is fixed: declare the options, let the app parse, then resolve, which reads the parsed
 * counts and the checked format name. The app writes straight into the Options object, which must
 * therefore stay in place until parsing is over. Column keys are split separately, from the texts
 * as they were given.
 */
#include "cli/options.hpp"

#include "load/read_in_order.hpp"

namespace corvalin::cli {

void declare_options(CLI::App& app, Options& options) {
  // CLI11 takes "/name" for an option on Windows by default; there it is a
  // path from the current drive's root, and the options are the same
  // everywhere.
  app.allow_windows_style_options(false);
  // Joined once from the table of names, for both the help text and the error message, so a new
  // format appears in both.
  std::string format_list;
  for (const auto& [name, value] : format_names) {
    format_list += (format_list.empty() ? "" : ", ") + name;
  }
  // Names only: a format's number is no name of it.
  const CLI::Validator known_format(
      [format_list](const std::string& name) {
        // CLI11 takes an empty string as acceptance and any other as the error to show. The list
        // is captured by value because the check runs during parsing, after this function has
        // returned.
        return format_from_name(name) ? std::string()
                                      : "'" + name + "' is not one of " + format_list;
      },
      "");
  app.add_option("--format", options.format_name, format_list + " (default: lines)")
      ->type_name("FMT")
      ->check(known_format);
  app.add_flag("--sort", options.sorted, "sort the entries case-insensitively");
  CLI::Option* paste_flag =
      app.add_flag("--paste", options.paste, "read pasted settings text from standard input");
  CLI::Option* source_flag = app.add_flag(
      "--source", options.source,
      "print where each FILE's settings were found (PATH: PLACE, or PATH: none), not the settings");
  app.add_flag("--fixed-place", options.fixed_place,
               "for a FILE without settings, print the text at the fixed place (byte 107), "
               "whatever it holds, instead of failing");
  app.add_flag("--explain", options.explain,
               "name the closest x264/x265 preset and tune and list the parameters changed from "
               "them (--format lines or json)");
  // The name in braces is the value stored for a bare --reproduce. Another form needs the equals
  // sign, as in --reproduce=ffmpeg; after a space, ffmpeg would be taken as a FILE. The name is
  // not checked here.
  app.add_flag("--reproduce{encoder}", options.reproduce_form_name,
               "print the options that make the same encode again: encoder (x264/x265, the "
               "default), ffmpeg or handbrake (--format lines or json)");
  CLI::Option* file_option =
      app.add_option("FILE", options.files, "stream files or http(s) URLs to read")->type_name("");
  // CLI11 applies an exclusion in both directions, so --paste together with a FILE or with
  // --source fails in the parse, whichever comes first.
  paste_flag->excludes(file_option)->excludes(source_flag);
  app.add_flag("--diff", options.diff,
               "compare two sources, FILE or - for standard input (a stream or pasted text): "
               "what differs, as -KEY=VALUE "
               "and +KEY=VALUE lines (or --format json or excel)");
  app.add_flag("--all", options.all, "with --diff: also the keys that are the same");
  app.add_flag("--table", options.table,
               "one row per key across the FILEs, one column per FILE, tab-separated");
  // Set before --jobs is declared below, whose help text prints this number as the default.
  options.jobs = load::default_jobs();
  app.add_flag("-r,--recursive", options.recursive,
               "walk each FILE that is a folder: its files and subfolders, in byte order of "
               "their names; files that are not media are left out");
  app.add_flag("--sheet", options.sheet,
               "one row per file: path, encoder, version, preset, tune, changed, rate control, "
               "bit depth, resolution, keyint, bframes, ref, source; TAB-separated (default, "
               "excel), csv or json");
  // An option that fills a vector would otherwise go on taking arguments: in "--keys ref,crf
  // a.mkv" the file would become a key. Each --keys now takes one text, and repeating the option
  // adds another.
  app.add_option("--keys", options.keys_given, "with --sheet: these settings keys as more columns")
      ->type_name("K1,K2,...")
      ->allow_extra_args(false);
  app.add_flag("--summary", options.summary,
               "how many files per encoder, preset and tune, and how many were skipped or "
               "failed (alone, or on standard error after a --sheet)");
  app.add_option("-j,--jobs", options.jobs,
                 "read N files at once (default: " + std::to_string(options.jobs) + ")")
      ->type_name("N")
      ->check(CLI::Range(1u, 1024u));
  app.add_flag("-q,--quiet", options.quiet, "no progress line on standard error");
  app.add_flag("-k,--insecure", options.insecure,
               "read https URLs without checking their server's certificate");
  // The bounds also suit the milliseconds later made of the value: 0.001 gives 1, not 0, and 1e6
  // gives 1000000000.
  app.add_option("--timeout", options.timeout_seconds,
                 "give up a URL that has not been read in this many seconds (default: 60)")
      ->type_name("SECONDS")
      ->check(CLI::Range(0.001, 1e6));
  app.footer(
      "Exit status: 0 on success, 1 when a FILE could not be read or holds no x264 or x265 "
      "settings, 2 on a usage error.\n"
      "With --diff as diff(1): 0 when nothing differs, 1 when something does, 2 on trouble.");
}

// Call only after a successful parse, as the counts are empty before it.
void resolve(const CLI::App& app, Options& options) {
  options.reproduce = app.get_option("--reproduce")->count() > 0;
  options.keys = app.get_option("--keys")->count() > 0;
  // Dereferenced without a test: a name given by the user has passed the check on --format, and
  // the default must be a valid name too.
  options.format = *format_from_name(options.format_name);
  // A sheet has no lines format, so the default becomes excel; a --format lines given explicitly
  // is replaced as well.
  if (options.sheet_mode() && options.format == Format::lines) options.format = Format::excel;
}

// Empty keys and duplicates are kept, in the order given: "ref,,crf" gives "ref", "" and "crf",
// and an empty text gives one empty key.
std::vector<std::string> sheet_keys(const std::vector<std::string>& given) {
  // Split here rather than by CLI11, which would take empty keys away.
  std::vector<std::string> keys;
  for (const std::string& text : given) {
    // The bound includes text.size() so that a trailing comma yields its empty key: after "ref" in
    // "ref," begin is 4, equal to the size, and one more round adds "".
    for (std::size_t begin = 0; begin <= text.size();) {
      // Without a further comma find gives npos, which min lowers to the end of the text; begin
      // then passes the size and the loop ends.
      const std::size_t comma = std::min(text.find(',', begin), text.size());
      keys.push_back(text.substr(begin, comma - begin));
      begin = comma + 1;
    }
  }
  return keys;
}

}  // namespace corvalin::cli
