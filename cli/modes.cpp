/*
 * Picks the one mode that the parsed options ask for and hands it its sources, its URL reader and
 * its reading options. The modes are tried in a fixed order, and the first that applies returns
 * its status; printing the settings is what remains. The options must already have been checked,
 * since values are used here without testing them again.
 */
#include "cli/modes.hpp"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>

#ifdef _WIN32
#include "cli/console_win32.hpp"
#else
#include <unistd.h>
#endif

#include "cli/compare_modes.hpp"
#include "cli/progress_line.hpp"
#include "cli/reproduce_mode.hpp"
#include "cli/settings_mode.hpp"
#include "cli/sheet_mode.hpp"
#include "cli/url_reading.hpp"
#include "net/url_name.hpp"

namespace corvalin::cli {
namespace {

load::LoadOptions load_options(const Options& options) {
  net::HttpOptions http;
  http.insecure = options.insecure;
  // Whole milliseconds, the rest cut off: 2.5 seconds gives 2500, 0.0015 gives 1.
  http.timeout = std::chrono::milliseconds(static_cast<long long>(options.timeout_seconds * 1000));
  // Connecting is part of the whole time, so its limit is lowered to the timeout when that is
  // shorter and otherwise keeps its default.
  http.connect_timeout = std::min(http.connect_timeout, http.timeout);
  load::LoadOptions load;
  load.read_url = url_reader(http);
  return load;
}

}  // namespace

int run_mode(StandardOutput& out, const Options& options) {
  // A URL is named without its user and password in every output and
  // message; only its requests have them.
  const std::vector<load::NamedSource> sources(options.files.begin(), options.files.end());
  const bool any_url = std::any_of(sources.begin(), sources.end(),
                                   [](const load::NamedSource& source) { return source.is_url(); });
  const load::LoadOptions load = load_options(options);
  // Without a URL no certificate would be checked anyway, so the option then passes without a
  // warning.
  if (options.insecure && any_url) {
    std::cerr << "corvalin-cli: warning: --insecure: the certificates of https servers are not "
                 "checked"
              << std::endl;
  }

  if (options.reproduce) {
    // The form's name is dereferenced without a test, so it must be a known one by now.
    return run_reproduce(out, options.format, *reproduce_form(options.reproduce_form_name), sources,
                         load);
  }
  // Needs at least two sources; the count is not checked here.
  if (options.diff) return run_diff(out, sources[0], sources[1], options.format, options.all, load);
  if (options.table) return run_table(out, sources, load);

  // From here on files are read with the jobs and the progress line; the modes above have returned
  // without either.
  load::ReadOptions read;
  read.jobs = options.jobs;
  read.load = load;
#ifdef _WIN32
  const bool output_on_terminal = output_is_console();
#else
  const bool output_on_terminal = ::isatty(1) == 1;
#endif
  // A single file has no progress to show: nothing is started for it.
  std::optional<ProgressLine> progress;
  // A recursive run counts even with one name given, since a folder can hold many files.
  if (!options.quiet && (options.recursive || options.files.size() > 1) && ProgressLine::wanted()) {
    progress.emplace(options.files, options.recursive);
    // Holds a reference to the local progress, so the tick must not be called after this function
    // returns. It is set before read is copied into the sheet's or the settings' options below;
    // set later, it would be missing from the copies.
    read.tick = [&progress](bool done) { progress->tick(done); };
  }
  // Null when no progress line was started.
  ProgressLine* const line = progress ? &*progress : nullptr;
  if (options.sheet_mode()) {
    SheetOptions sheet;
    sheet.format = options.format;
    sheet.keys = sheet_keys(options.keys_given);
    sheet.rows = options.sheet;
    sheet.summary = options.summary;
    sheet.summary_on_terminal = output_on_terminal;
    sheet.recursive = options.recursive;
    sheet.read = read;
    sheet.progress = line;
    return run_sheet(out, options.files, sheet);
  }
  SettingsOptions settings;
  settings.format = options.format;
  settings.sorted = options.sorted;
  settings.explain = options.explain;
  settings.source = options.source;
  settings.fixed_place = options.fixed_place;
  settings.recursive = options.recursive;
  settings.output_on_terminal = output_on_terminal;
  settings.read = read;
  settings.progress = line;
  return print_settings(out, options.files, settings);
}

}  // namespace corvalin::cli
