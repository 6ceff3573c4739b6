/*
 * Builds the rows of a sheet as plain strings, writes them as TAB or CSV lines and tallies them.
 * Cells are addressed by the sheet_column indexes, with the key columns behind the fixed ones, and
 * a cell that nothing fills stays empty. sheet_row takes what the stream's facts give first, then
 * walks the settings' entries once to feed the rate control, the fixed columns and the requested
 * keys. SheetSummary reads finished rows back, so it depends on the exact words in their encoder
 * and source cells.
 */
#include "core/sheet.hpp"
#include "core/no_settings.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <utility>

#include "core/cell_guard.hpp"
#include "core/explain.hpp"
#include "core/pane_entries.hpp"
#include "core/parse.hpp"
#include "core/preset_table.hpp"
#include "core/rate_control.hpp"
#include "core/settings_header.hpp"

namespace corvalin {
namespace {

// The keys the fixed columns are made of beside the rate control's, as both
// encoders write them.
enum Wanted : std::size_t {
  keyint,
  bframes,
  ref,
  output_depth,
  internal_bitdepth,
  bitdepth,
  input_res,
  wanted_count
};
// Same order as Wanted, whose values index this table and found alike; a key added to one needs
// the same position in the other.
constexpr std::array<std::string_view, wanted_count> wanted_keys = {
    "keyint", "bframes", "ref", "output-depth", "internal-bitdepth", "bitdepth", "input-res"};

bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// The names must stand in the order of the sheet_column constants, because the row functions fill
// cells by those indexes and not by name.
std::vector<SheetColumn> sheet_columns(std::span<const std::string> keys) {
  std::vector<SheetColumn> columns = {
      {"path", false},         {"encoder", false},  {"version", false},
      {"preset", false},       {"tune", false},     {"changed", true},
      {"rate_control", false}, {"bit_depth", true}, {"resolution", false, true},
      {"keyint", true},        {"bframes", true},   {"ref", true},
      {"source", false}};
  for (const std::string& key : keys) columns.push_back({key, false});
  return columns;
}

std::vector<std::string> column_names(std::span<const SheetColumn> columns) {
  std::vector<std::string> names;
  names.reserve(columns.size());
  for (const SheetColumn& column : columns) names.push_back(column.name);
  return names;
}

std::vector<std::string> sheet_failed_row(std::string_view path, std::string_view message,
                                          std::span<const std::string> keys) {
  std::vector<std::string> cells(sheet_column::fixed_count + keys.size());
  cells[sheet_column::path] = std::string(path);
  cells[sheet_column::encoder] = "failed";
  cells[sheet_column::source] = std::string(message);
  return cells;
}

std::vector<std::string> sheet_row(std::string_view path, const FileSettings& settings,
                                   const StreamFacts* facts, std::span<const std::string> keys) {
  std::vector<std::string> cells(sheet_column::fixed_count + keys.size());
  cells[sheet_column::path] = std::string(path);
  cells[sheet_column::source] = describe_source(settings.source);
  if (facts) {
    cells[sheet_column::bit_depth] = std::to_string(facts->bit_depth_luma);
    // With a zero width or height the cell stays empty: input-res is consulted only when there are
    // no facts at all.
    if (facts->width != 0 && facts->height != 0) {
      cells[sheet_column::resolution] =
          std::to_string(facts->width) + "x" + std::to_string(facts->height);
    }
  }
  // Ends before parsing, since the text may be unrelated bytes here. Cells already filled from the
  // facts stay.
  if (!settings.has_settings()) {
    NamedEncoder named = named_encoder(settings.source);
    cells[sheet_column::encoder] = std::move(named.encoder);
    cells[sheet_column::version] = std::move(named.version);
    return cells;
  }

  const ParsedSettings parsed = parse(settings.text);
  const std::vector<std::string_view> entries = pane_entries(parsed.items, false);
  const Explanation explanation = explain(settings.text, entries);
  // Preset, tune and the changed count mean something only for a known encoder; without one they
  // stay empty, while the keys below are still read.
  if (explanation.encoder) {
    cells[sheet_column::encoder] = std::string(encoder_name(*explanation.encoder));
    cells[sheet_column::version] =
        std::string(encoder_version(*explanation.encoder, settings_header(settings.text)));
    cells[sheet_column::preset] = explanation.preset;
    cells[sheet_column::tune] = explanation.tune;
    cells[sheet_column::changed] = std::to_string(explanation.changed.size());
  } else {
    cells[sheet_column::encoder] = "unknown";
  }

  std::array<std::optional<std::string_view>, wanted_count> found;
  RateKeys rate_keys;
  std::unordered_map<std::string_view, std::size_t> key_columns;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    key_columns.try_emplace(keys[i], sheet_column::fixed_count + i);
  }
  // Kept apart from the cell's content, since a first entry with an empty value must still block
  // later ones.
  std::vector<bool> key_filled(keys.size());
  for (const std::string_view entry : entries) {
    const std::optional<PresetParameter> parameter = preset_parameter(entry);
    if (!parameter) continue;
    // Gets every keyed entry, repeats included, whereas the slots below keep the first: ref=4
    // followed by ref=5 leaves 4.
    rate_keys.take(parameter->key, parameter->value);
    const auto wanted = std::find(wanted_keys.begin(), wanted_keys.end(), parameter->key);
    if (wanted != wanted_keys.end()) {
      auto& slot = found[static_cast<std::size_t>(wanted - wanted_keys.begin())];
      if (!slot) slot = parameter->value;
    }
    // Every column of a key given twice gets its first entry.
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (!key_filled[i] && keys[i] == parameter->key) {
        cells[sheet_column::fixed_count + i] = std::string(parameter->value);
        key_filled[i] = true;
      }
    }
  }

  cells[sheet_column::rate_control] = rate_control_cell(rate_control(rate_keys));
  if (found[keyint]) cells[sheet_column::keyint] = std::string(*found[keyint]);
  if (found[bframes]) cells[sheet_column::bframes] = std::string(*found[bframes]);
  if (found[ref]) cells[sheet_column::ref] = std::string(*found[ref]);
  if (!facts) {
    // Tried in this order; a value that is not all digits passes the turn to the next key, so this
    // path puts only whole numbers in the column.
    for (const Wanted depth : {output_depth, internal_bitdepth, bitdepth}) {
      if (found[depth] && all_digits(*found[depth])) {
        cells[sheet_column::bit_depth] = std::string(*found[depth]);
        break;
      }
    }
    if (found[input_res]) cells[sheet_column::resolution] = std::string(*found[input_res]);
  }
  return cells;
}

bool not_media(bool named, const FileSettings& settings) {
  return !named && settings.source.container == Container::unknown && !settings.has_settings();
}

std::string sheet_tab_row(std::span<const std::string> cells) {
  std::string row;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i != 0) row.push_back('\t');
    append_escaped_cell(row, cells[i]);
  }
  row += "\r\n";
  return row;
}

std::string sheet_csv_row(std::span<const std::string> cells) {
  std::string row;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i != 0) row.push_back(',');
    std::string cell;
    // Escaped first, so that the test for commas and quotes and the doubling see the final text:
    // a,"b becomes "a,""b".
    append_escaped_cell(cell, cells[i]);
    if (cell.find_first_of(",\"") == std::string::npos) {
      row += cell;
      continue;
    }
    row.push_back('"');
    for (const char c : cell) {
      if (c == '"') row.push_back('"');
      row.push_back(c);
    }
    row.push_back('"');
  }
  row += "\r\n";
  return row;
}

// Needs at least the fixed cells of a sheet_row. A sheet_failed_row would be grouped as an encoder
// called failed, so failures are counted with add_failed instead.
void SheetSummary::add(std::span<const std::string> row) {
  ++rows_;
  const std::string& encoder = row[sheet_column::encoder];
  std::string name;
  // Tested first, because such a row also has "none" as its source and would otherwise be named
  // "none, no settings".
  if (encoder == "none") {
    name = "no settings";
  } else if (row[sheet_column::source] == "none") {
    name = encoder + ", no settings";
  } else if (encoder == "unknown") {
    name = "unknown encoder";
  } else {
    name = encoder + " preset " + row[sheet_column::preset];
    if (!row[sheet_column::tune].empty()) name += ", tune " + row[sheet_column::tune];
  }
  ++groups_[name];
}

std::string SheetSummary::text() const {
  // The views point at the map's keys, which stay put while this const method runs. The map yields
  // names in byte order, and the stable sort keeps that order among equal counts.
  std::vector<std::pair<std::string_view, std::size_t>> groups(groups_.begin(), groups_.end());
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string text = std::to_string(rows_) + (rows_ == 1 ? " file\n" : " files\n");
  for (const auto& [name, count] : groups) {
    text += std::to_string(count) + "\t" + std::string(name) + "\n";
  }
  // These counts are not part of the total above, which add alone raises.
  text += std::to_string(skipped_) + "\tskipped (not media)\n";
  text += std::to_string(failed_) + "\tfailed\n";
  if (repeated_ != 0) text += std::to_string(repeated_) + "\trepeated (same file)\n";
  return text;
}

}  // namespace corvalin
