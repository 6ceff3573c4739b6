// The values every preset and tune of x264 and x265 gives each parameter, as
// the encoders wrote them (data/presets/, built in).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/settings_message.hpp"

namespace corvalin {

// A version range: x264 revisions 2036 to 2710 as {2036, 2710}.
struct VersionSpan {
  long low = 0;
  long high = 0;
};

// An option by the versions whose program takes it: "fullrange" 316 to 2116.
struct OptionRevisions {
  std::string_view name;
  VersionSpan span;  // high: the largest long where every later version takes it too
};

struct PresetCombination {
  std::size_t preset = 0;           // index into PresetTable::presets
  std::optional<std::size_t> tune;  // index into PresetTable::tunes; none without a tune
};

// One encoder version's presets and tunes: a range's table as the build that
// made it writes it, or as another build of the range writes it, whose
// defaults stand in for medium's values of the table's build.
struct PresetTable {
  Encoder encoder = Encoder::x264;
  std::string_view version;  // as its header names it: "164" (x264's core), "3.5" (x265)
  // The build: x264's revision ("2705"), x265's version ("3.5").
  std::string_view build;
  // The versions whose preset code the table's holds for: x264 revisions
  // "2036-2710", x265 versions "3.4-3.6"; x264's cores "116-148".
  std::string_view range;
  std::string_view cores;
  // The build whose combinations the table holds, when it is not build
  // itself (a defaults block): "3.5".
  std::string_view table_build;
  std::vector<std::string_view> presets;  // fastest first
  std::vector<std::string_view> tunes;
  std::vector<PresetCombination> combinations;
  // Per parameter key, its value (preset_parameter's) in each combination, in
  // the order of combinations; nullopt where the encoder does not write it.
  std::unordered_map<std::string_view, std::vector<std::optional<std::string_view>>> values;
  // Keys that describe the input, the machine or the rate target.
  std::unordered_set<std::string_view> context;
  // The encoder build the data was made with, as its --version names it:
  // "0.164.3095 baee400" (x264), "3.5+1-f0c1022b6" (x265); empty when the
  // data does not say.
  std::string_view made_with;
  // The options --reproduce adds itself (not from the keys) that the build's
  // program does not take: "output-depth", "fullrange"; none where the data
  // does not say.
  std::vector<std::string_view> lacks;
  // Where the data has the encoder's history (x264): the revisions whose
  // program takes such an option, one entry per span; an encode's own
  // revision then decides in place of lacks. The same for every table.
  std::vector<OptionRevisions> option_revisions;
};

// A parameter as the presets are matched: keyed_entry's key, and as value
// what stands behind the "=", or for a switch the switch as written ("no-sao",
// "sao"), which reads better beside the entry than keyed_entry's yes/no and
// tells the two forms apart all the same. nullopt where keyed_entry gives
// none. The views refer to entry.
struct PresetParameter {
  std::string_view key;
  std::string_view value;
};
[[nodiscard]] std::optional<PresetParameter> preset_parameter(std::string_view entry);

// Every table of the built-in data, in its order (the ranges' tables oldest
// first, then the other builds'); built once, the views refer to static
// storage. preset_table: the newest range's.
[[nodiscard]] const std::vector<PresetTable>& preset_tables(Encoder encoder);
[[nodiscard]] const PresetTable& preset_table(Encoder encoder);

// Reads one data file and the context list (the formats data/presets/
// make-presets.py writes): one table per "table" block, and one per
// "defaults" block, which takes the combinations of the table whose range
// holds its build. A file without blocks is one table. Malformed lines are
// skipped. The views refer to the texts.
[[nodiscard]] std::vector<PresetTable> read_preset_tables(std::string_view data,
                                                          std::string_view context);
// The first of them (an empty table for a file without one).
[[nodiscard]] PresetTable read_preset_table(std::string_view data, std::string_view context);

// A version as a number to compare: x264's revision "2705" as 2705, x265's
// "3.5+1-f0c1022b6" or "3.5.1" as 305; nullopt when it starts with no number.
[[nodiscard]] std::optional<long> version_number(Encoder encoder, std::string_view version);
// Whether a range "3.4-3.6" or "2036-2710" holds the version number.
[[nodiscard]] std::optional<VersionSpan> version_span(Encoder encoder, std::string_view range);

}  // namespace corvalin
