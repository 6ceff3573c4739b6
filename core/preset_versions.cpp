/*
 * Picks the preset table that fits the encoder version named in a settings header, and words that
 * table's name for explanations. preset_table_for reads a number from the header, and by_span
 * finds the range nearest to it among the tables that hold their own combinations. Where the
 * number can tell builds apart, nearest_build then goes through that range's tables again,
 * defaults blocks included, for the closest build. The result points into the list preset_tables
 * returns.
 */
#include "core/preset_versions.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/settings_header.hpp"

namespace corvalin {
namespace {

// Zero inside the span, both ends included; with {2036, 2710}, 2000 gives 36 and 2715 gives 5.
long distance(long version, VersionSpan span) {
  if (version < span.low) return span.low - version;
  if (version > span.high) return version - span.high;
  return 0;
}

// The table of `range` whose build is nearest to version (the range's own
// build on a tie, then the older).
const PresetTable* nearest_build(const std::vector<PresetTable>& tables, std::string_view range,
                                 long version) {
  const PresetTable* best = nullptr;
  long best_distance = std::numeric_limits<long>::max();
  for (const PresetTable& table : tables) {
    if (table.range != range) continue;
    const auto build = version_number(table.encoder, table.build);
    // A build without a readable number gets one less than the starting distance, so it still
    // beats having no table.
    const long away = build ? std::labs(*build - version) : std::numeric_limits<long>::max() - 1;
    if (away < best_distance) {
      best = &table;
      best_distance = away;
    }
  }
  return best;
}

// The ranges' tables nearest to the number by `span_of`; exact when one holds it.
template <typename SpanOf>
ChosenTable by_span(const std::vector<PresetTable>& tables, long number, SpanOf span_of,
                    bool choose_build) {
  const PresetTable* chosen = nullptr;
  long chosen_distance = std::numeric_limits<long>::max();
  int holding = 0;
  for (const PresetTable& table : tables) {
    // A defaults block shares its range with another table; counted here, it would push holding
    // above 1 and make an exact match look inexact.
    if (!table.table_build.empty()) continue;
    const auto span = span_of(table);
    if (!span) continue;
    const long away = distance(number, *span);
    holding += away == 0;
    // Strictly less keeps the earlier table on a tie: a core held by two ranges takes the first of
    // them, with holding at 2 and exact false.
    if (away < chosen_distance) {
      chosen = &table;
      chosen_distance = away;
    }
  }
  if (chosen == nullptr) return {&tables.front(), false};
  ChosenTable result{chosen, holding == 1};
  if (choose_build) {
    // A number outside the range counts as its nearer end: 2800 against 2036-2710 looks for the
    // build nearest to 2710.
    const long inside = std::clamp(number, span_of(*chosen)->low, span_of(*chosen)->high);
    result.table = nearest_build(tables, chosen->range, inside);
  }
  return result;
}

}  // namespace

std::optional<long> x264_revision(std::string_view header) {
  const std::size_t core = header.find("core ");
  if (core == std::string_view::npos) return std::nullopt;
  std::size_t at = header.find(' ', core + 5);
  if (at == std::string_view::npos || header.substr(at, 2) != " r") return std::nullopt;
  header.remove_prefix(at + 2);
  const auto revision = version_number(Encoder::x264, header);
  if (!revision) return std::nullopt;
  // In "0+1795" the leading number is 0, so the count behind the plus is taken; "2705+3" stays
  // 2705.
  if (*revision == 0 && header.starts_with("0+")) {
    return version_number(Encoder::x264, header.substr(2));
  }
  return revision;
}

ChosenTable preset_table_for(Encoder encoder, std::string_view header) {
  const std::vector<PresetTable>& tables = preset_tables(encoder);
  const std::string_view version = encoder_version(encoder, header);
  if (encoder == Encoder::x264) {
    if (const auto revision = x264_revision(header)) {
      return by_span(
          tables, *revision,
          [](const PresetTable& table) { return version_span(Encoder::x264, table.range); }, true);
    }
    if (const auto core = version_number(encoder, version)) {
      // Cores do not tell the builds of a range apart: the range's own table.
      return by_span(
          tables, *core,
          [](const PresetTable& table) { return version_span(Encoder::x264, table.cores); }, false);
    }
    return {&preset_table(encoder), true};
  }
  const auto number = version_number(encoder, version);
  if (!number) return {&preset_table(encoder), true};
  ChosenTable chosen = by_span(
      tables, *number,
      [encoder](const PresetTable& table) { return version_span(encoder, table.range); }, true);
  // A range that holds the version is not enough here: 3.6 in 3.4-3.6 with builds 3.4 and 3.5
  // takes 3.5's defaults, and 305 against 306 clears exact.
  chosen.exact = chosen.exact && version_number(encoder, chosen.table->build) == number;
  return chosen;
}

std::string table_range_name(const PresetTable& table) {
  std::string name(encoder_name(table.encoder));
  const std::size_t dash = table.range.find('-');
  if (table.encoder != Encoder::x264 || dash == std::string_view::npos) {
    // Without a range the encoder's name stands alone.
    return table.range.empty() ? name : name + " " + std::string(table.range);
  }
  return name + " r" + std::string(table.range.substr(0, dash)) + "-r" +
         std::string(table.range.substr(dash + 1));
}

std::string table_name(const PresetTable& table) {
  std::string name = table_range_name(table);
  if (!table.made_with.empty()) name += ", made with " + std::string(table.made_with);
  if (!table.table_build.empty()) {
    name += " on the table of ";
    name += table.encoder == Encoder::x264 ? "r" : "";
    name += table.table_build;
  }
  return name;
}

}  // namespace corvalin
