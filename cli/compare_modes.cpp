#include "cli/compare_modes.hpp"

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/paste_input.hpp"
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
  source->parsed =
      name == "-" ? parse(re_parse2(read_paste_from_stdin())) : parse(read_settings(name).text);
  source->entries = pane_entries(source->parsed.items, false);
  return source;
}

void report(const std::string& name, const std::exception& error) {
  std::fflush(stdout);
  std::cerr << "corvalin-cli: " << name << ": " << error.what() << std::endl;
}

void write_bytes(const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

nlohmann::ordered_json json_side(const std::optional<KeyedEntry>& side) {
  if (!side) return nullptr;
  return latin1_to_utf8(side->value);
}

std::string diff_as_json(std::span<const CompareRow> rows, std::string_view a, std::string_view b,
                         RowsShown shown) {
  static const char* const status_names[] = {"same", "changed", "only_a", "only_b"};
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

int run_diff(const std::string& a, const std::string& b, Format format, bool all) {
  std::unique_ptr<Source> sources[2];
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
    write_bytes(diff_as_json(rows, a, b, shown));
  } else if (format == Format::excel) {
    write_bytes(compare_as_excel(rows, a, b, shown));
  } else {
    write_bytes(compare_as_diff(rows, shown));
  }
  return any_difference(rows) ? 1 : 0;
}

int run_table(const std::vector<std::string>& files) {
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
  std::vector<std::string_view> names;
  entries.reserve(sources.size());
  names.reserve(sources.size());
  for (const auto& source : sources) {
    entries.emplace_back(source->entries);
    names.push_back(source->name);
  }
  write_bytes(lined_up_as_table(line_up(entries), names));
  return status;
}

}  // namespace corvalin::cli
