/*
 * Loads the sources to be compared, works out their rows and writes the whole result to the sink
 * in one call. Both modes load through one helper, which turns a failure into a message on
 * standard error and a false result, so each mode decides what a failure costs: the diff stops,
 * the table goes on. Entries are views into the loaded settings, which must outlive them.
 */
#include "cli/compare_modes.hpp"

#include <exception>
#include <iostream>
#include <new>
#include <span>
#include <string_view>

#include "cli/path_quoting.hpp"
#include "core/compare_exports.hpp"
#include "core/compare_versions.hpp"
#include "core/line_escape.hpp"
#include "core/loaded_settings.hpp"
#include "load/named_source.hpp"

namespace corvalin::cli {
namespace {

// Loads a source, or names it with the failure on standard error.
bool load_or_report(const load::NamedSource& source, const load::LoadOptions& options,
                    std::vector<LoadedSettings>& loaded) {
  const std::string name = load::source_in_message(source.shown());
  try {
    loaded.push_back(load::load_compared(source, options));
    // Inside the try, so that a failure while listing is reported under the source's name, as a
    // failed load is.
    loaded.back().list_entries();
    return true;
  } catch (const std::bad_alloc&) {
    // Caught ahead of std::exception, its base class, whose handler would print only the library's
    // own what() text.
    std::cerr << "corvalin-cli: " << name << ": not enough memory" << std::endl;
    return false;
  } catch (const std::exception& error) {
    std::cerr << "corvalin-cli: " << name << ": " << error.what() << std::endl;
    return false;
  }
}

}  // namespace

int run_diff(ByteSink& out, const load::NamedSource& a, const load::NamedSource& b, Format format,
             bool all, const load::LoadOptions& options) {
  std::vector<LoadedSettings> loaded;
  // Loaded in this order, so loaded[0] is a and loaded[1] is b. When a fails, b is not read, and 2
  // is returned before anything reaches out.
  if (!load_or_report(a, options, loaded) || !load_or_report(b, options, loaded)) return 2;
  const std::vector<std::string_view> entries_a = loaded[0].entries();
  const std::vector<std::string_view> entries_b = loaded[1].entries();
  const std::vector<CompareRow> rows = compare_entries(entries_a, entries_b);
  // Keys that only one side's encoder version writes, as the two-pass note
  // of --reproduce: beside the output, which stays a diff.
  for (const std::string& note :
       version_notes(rows, loaded[0].explanation(), loaded[1].explanation())) {
    std::cerr << "corvalin-cli: " << escaped(note) << std::endl;
  }
  const RowsShown shown = all ? RowsShown::all : RowsShown::differences;
  if (format == Format::json) {
    out.write(compare_as_json(rows, a.shown(), b.shown(), shown));
  } else if (format == Format::excel) {
    out.write(compare_as_excel(rows, quote_path(a.shown()), quote_path(b.shown()), shown,
                               CellBytes::escaped));
  } else {
    out.write(compare_as_diff(rows, shown));
  }
  // Asked of all the rows, not of those shown, so --all prints more but leaves the status as it
  // is.
  return any_difference(rows) ? 1 : 0;
}

int run_table(ByteSink& out, const std::vector<load::NamedSource>& files,
              const load::LoadOptions& options) {
  int status = 0;
  std::vector<LoadedSettings> loaded;
  std::vector<std::string> shown_names;
  loaded.reserve(files.size());
  for (const load::NamedSource& source : files) {
    if (load_or_report(source, options, loaded)) {
      shown_names.push_back(quote_path(source.shown()));
    } else {
      status = 1;
    }
  }
  // The views refer to the loaded values, which stay where they are from here on.
  std::vector<std::vector<std::string_view>> entries;
  std::vector<std::span<const std::string_view>> sources;
  std::vector<std::string_view> names(shown_names.begin(), shown_names.end());
  entries.reserve(loaded.size());
  for (const LoadedSettings& source : loaded) entries.push_back(source.entries());
  // Each span points at the elements of one inner vector, so entries must be complete here and
  // stay unchanged until line_up has run.
  sources.assign(entries.begin(), entries.end());
  out.write(lined_up_as_table(line_up(sources), names));
  return status;
}

}  // namespace corvalin::cli
