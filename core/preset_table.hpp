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

struct PresetCombination {
  std::size_t preset = 0;           // index into PresetTable::presets
  std::optional<std::size_t> tune;  // index into PresetTable::tunes; none without a tune
};

struct PresetTable {
  Encoder encoder = Encoder::x264;
  std::string_view version;               // "164" (x264's core), "3.5" (x265)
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

// Built once from the built-in data; the views refer to static storage.
[[nodiscard]] const PresetTable& preset_table(Encoder encoder);

// Reads one data file and the context list (the formats data/presets/
// make-presets.py writes). Malformed lines are skipped. The views refer to
// the texts.
[[nodiscard]] PresetTable read_preset_table(std::string_view data, std::string_view context);

}  // namespace corvalin
