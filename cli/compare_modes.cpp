/*
 * Turns named sources into lists of pane entries, compares them or lines them up by key, and hands
 * the finished text to the sink in a single write. Both modes load through read_source, which
 * signals failure by throwing, and pass the exception to report. A bad source ends run_diff before
 * it writes, whereas run_table carries on with the others.
 */
#include "cli/compare_modes.hpp"

#include <exception>
#include <iostream>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/paste_input.hpp"
#include "cli/path_quoting.hpp"
#include "core/compare_exports.hpp"
#include "core/pane_entries.hpp"
#include "core/parse.hpp"
#include "core/re_parse2.hpp"
#include "core/settings_source.hpp"

namespace corvalin::cli {
namespace {

// One source's pane entries; the views refer to parsed's items, so a source
// is kept on the heap and never moved.
struct Source {
  std::string name;
  ParsedSettings parsed;
  std::vector<std::string_view> entries;
};

std::unique_ptr<Source> read_source(const std::string& name) {
  auto source = std::make_unique<Source>();
  source->name = name;
  // Pasted text goes through re_parse2 before parse; a file's settings text goes to parse as it
  // was read.
  if (name == "-") {
    source->parsed = parse(re_parse2(PastedText::read_all(0).view()));
  } else {
    FileSettings settings = read_settings(name);
    // Finding no settings becomes an exception, so that callers treat it just like a failed read.
    if (!settings.has_settings()) throw std::runtime_error("no x264 or x265 settings found");
    source->parsed = parse(settings.text);
  }
  // Taken only once parsed is in its final place, because the views point into its items.
  source->entries = pane_entries(source->parsed.items, false);
  return source;
}

void report(const std::string& name, const std::exception& error) {
  const std::string shown = name == "-" ? "standard input" : quote_path(name);
  std::cerr << "corvalin-cli: " << shown << ": " << error.what() << std::endl;
}

// A key missing on this side gives null, which stays distinct from a key present with an empty
// value, given as "".
nlohmann::ordered_json json_side(const std::optional<KeyedEntry>& side) {
  if (!side) return nullptr;
  return latin1_to_utf8(side->value);
}

std::string diff_as_json(std::span<const CompareRow> rows, std::string_view a, std::string_view b,
                         RowsShown shown) {
  // Indexed by the numeric value of CompareStatus, so the order here must follow its enumerators.
  static const char* const status_names[] = {"same", "changed", "only_a", "only_b"};
  // Made an array explicitly, so that having no rows prints as [] and not as null.
  nlohmann::ordered_json json_rows = nlohmann::ordered_json::array();
  for (const CompareRow& row : rows) {
    if (shown == RowsShown::differences && row.status == CompareStatus::same) continue;
    json_rows.push_back({{"key", latin1_to_utf8(row.key)},
                         {"a", json_side(row.a)},
                         {"b", json_side(row.b)},
                         {"status", status_names[static_cast<int>(row.status)]}});
  }
  const nlohmann::ordered_json object = {
      {"a", latin1_to_utf8(a)}, {"b", latin1_to_utf8(b)}, {"rows", std::move(json_rows)}};
  return object.dump() + "\n";
}

}  // namespace

int run_diff(ByteSink& out, const std::string& a, const std::string& b, Format format, bool all) {
  std::unique_ptr<Source> sources[2];
  // Sources are read in order, so when both are bad only a is reported.
  for (int i = 0; i < 2; ++i) {
    const std::string& name = i == 0 ? a : b;
    try {
      sources[i] = read_source(name);
    } catch (const std::exception& error) {
      report(name, error);
      return 2;
    }
  }
  const std::vector<CompareRow> rows = compare_entries(sources[0]->entries, sources[1]->entries);
  const RowsShown shown = all ? RowsShown::all : RowsShown::differences;
  if (format == Format::json) {
    out.write(diff_as_json(rows, a, b, shown));
  } else if (format == Format::excel) {
    out.write(compare_as_excel(rows, quote_path(a), quote_path(b), shown));
  } else {
    out.write(compare_as_diff(rows, shown));
  }
  // The status comes from all the rows, so it does not depend on which of them were shown.
  return any_difference(rows) ? 1 : 0;
}

// With three files of which the second fails, the table has two columns and the status is 1.
int run_table(ByteSink& out, const std::vector<std::string>& files) {
  int status = 0;
  std::vector<std::unique_ptr<Source>> sources;
  sources.reserve(files.size());
  for (const std::string& name : files) {
    try {
      sources.push_back(read_source(name));
    } catch (const std::exception& error) {
      report(name, error);
      status = 1;
    }
  }
  std::vector<std::span<const std::string_view>> entries;
  std::vector<std::string> shown_names;
  std::vector<std::string_view> names;
  entries.reserve(sources.size());
  shown_names.reserve(sources.size());
  names.reserve(sources.size());
  for (const auto& source : sources) {
    entries.emplace_back(source->entries);
    shown_names.push_back(quote_path(source->name));
  }
  // The views are taken after shown_names is complete, as a string that moved during growth could
  // leave its view dangling.
  for (const std::string& name : shown_names) names.push_back(name);
  out.write(lined_up_as_table(line_up(entries), names));
  return status;
}

}  // namespace corvalin::cli
