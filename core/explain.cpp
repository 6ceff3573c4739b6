/*
 * Finds the preset and tune whose values lie closest to a list of entries, and words the result
 * for display. explain settles the encoder first, from the text or else from the entries' keys,
 * then takes a table, counts the differing entries per combination, picks the lowest rank and
 * lists what differs from it. The text functions work from that result. Its changes hold indices,
 * not texts, so they need the same entries in the same order as explain was given.
 */
#include "core/explain.hpp"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <unordered_map>

#include "core/line_escape.hpp"
#include "core/parse.hpp"
#include "core/preset_table.hpp"
#include "core/preset_versions.hpp"
#include "core/settings_header.hpp"

namespace corvalin {
namespace {

// Context keys count as known too, so one that a single encoder's table holds also helps to tell
// the encoders apart.
bool knows(const PresetTable& table, std::string_view key) {
  return table.values.contains(key) || table.context.contains(key);
}

// The entries as explain is given them: count and the text of each.
struct Entries {
  std::size_t count;
  // Held by reference: the function must outlive this struct, as it does within one call of
  // explain.
  const std::function<std::string_view(std::size_t)>& at;
};

// A vote by the keys that just one of the two tables knows; keys in both or in neither do not
// count. Two x264 keys against one x265 key give x264, while a tie, 0 to 0 included, gives
// nullopt.
std::optional<Encoder> encoder_from_names(const Entries& entries) {
  const PresetTable& x264 = preset_table(Encoder::x264);
  const PresetTable& x265 = preset_table(Encoder::x265);
  std::size_t only_x264 = 0;
  std::size_t only_x265 = 0;
  for (std::size_t i = 0; i < entries.count; ++i) {
    const auto parameter = preset_parameter(entries.at(i));
    if (!parameter) continue;
    const std::string_view key = parameter->key;
    const bool in_x264 = knows(x264, key);
    const bool in_x265 = knows(x265, key);
    only_x264 += in_x264 && !in_x265;
    only_x265 += in_x265 && !in_x264;
  }
  if (only_x264 == only_x265) return std::nullopt;
  return only_x264 > only_x265 ? Encoder::x264 : Encoder::x265;
}

}  // namespace

Explanation explain(std::string_view settings_text, std::span<const std::string_view> entries) {
  return explain(settings_text, entries.size(), [entries](std::size_t i) { return entries[i]; });
}

Explanation explain(std::string_view settings_text, std::size_t entry_count,
                    const std::function<std::string_view(std::size_t)>& entry_at) {
  const Entries entries{entry_count, entry_at};
  Explanation explanation;
  const std::string_view header = settings_header(settings_text);
  explanation.encoder = encoder_from_text(settings_text);
  if (!explanation.encoder) explanation.encoder = encoder_from_names(entries);
  // This return leaves table null and exact true, so exact alone does not tell that a match was
  // made.
  if (!explanation.encoder || !has_preset_data(*explanation.encoder)) return explanation;

  const ChosenTable chosen_table = preset_table_for(*explanation.encoder, header);
  const PresetTable& table = *chosen_table.table;
  explanation.exact = chosen_table.exact;
  explanation.table = &table;
  explanation.data_version = std::string(table.version);
  explanation.data_range = table_range_name(table);
  explanation.data_name = table_name(table);

  const std::size_t count = table.combinations.size();
  // The choice below starts from combination 0, so there has to be one.
  if (count == 0) return explanation;
  // Equal entries weigh alike, so each distinct one is compared with the
  // combinations once: a long paste repeats the same few parameters.
  std::unordered_map<std::string_view, std::size_t> tally;
  for (std::size_t i = 0; i < entries.count; ++i) {
    std::string_view entry = entries.at(i);
    // Without this "ref=3 " and "ref=3" would be tallied apart. The keys are views, so the bytes
    // behind the entries must stay in place while the tally is used.
    if (entry.ends_with(' ')) entry.remove_suffix(1);
    ++tally[entry];
  }
  std::vector<std::size_t> differences(count, 0);
  for (const auto& [entry, times] : tally) {
    const auto parameter = preset_parameter(entry);
    if (!parameter || parameter->key.empty()) continue;
    if (table.context.contains(parameter->key)) {
      explanation.context_count += times;
      continue;
    }
    const auto found = table.values.find(parameter->key);
    if (found == table.values.end()) continue;  // differs from every combination alike
    for (std::size_t c = 0; c < count; ++c) {
      const auto& value = found->second[c];
      // Weighted by the tally: a differing entry that stands 3 times adds 3, the same sum as
      // comparing each entry by itself.
      if (!value || *value != parameter->value) differences[c] += times;
    }
  }

  const auto medium = std::find(table.presets.begin(), table.presets.end(), "medium");
  // Without a "medium" in the list this is the list's size, and nearness then favours the last
  // preset.
  const auto medium_index = static_cast<long>(medium - table.presets.begin());
  // Tuples compare from left to right, so a later member matters just when those before it are
  // equal. With medium at index 5, presets 4 and 6 are both 1 away and the lower index, 4, wins;
  // between two tunes the lower index wins as well.
  const auto rank = [&](std::size_t c) {
    const PresetCombination& combination = table.combinations[c];
    const long preset = static_cast<long>(combination.preset);
    return std::make_tuple(differences[c], combination.tune.has_value(),
                           std::labs(preset - medium_index), preset, combination.tune.value_or(0));
  };
  std::size_t best = 0;
  for (std::size_t c = 1; c < count; ++c) {
    if (rank(c) < rank(best)) best = c;
  }
  const PresetCombination& chosen = table.combinations[best];
  explanation.preset = std::string(table.presets[chosen.preset]);
  if (chosen.tune) explanation.tune = std::string(table.tunes[*chosen.tune]);

  // A second pass over the entries themselves, since the tally has lost their places. It appends
  // in ascending entry_index, which the binary search in explanation_status relies on.
  for (std::size_t i = 0; i < entries.count; ++i) {
    const auto parameter = preset_parameter(entries.at(i));
    if (!parameter || parameter->key.empty() || table.context.contains(parameter->key)) continue;
    std::optional<std::string_view> preset_value;
    const auto found = table.values.find(parameter->key);
    if (found != table.values.end()) preset_value = found->second[best];
    // A null preset_value equals no value, so a key the combination does not write is listed. So
    // is a key outside the table, though it weighed nothing in the choice.
    if (preset_value == parameter->value) continue;
    explanation.changed.push_back({i, preset_value});
  }
  return explanation;
}

std::string explanation_heading(const Explanation& explanation) {
  if (!explanation.encoder) return "unknown encoder";
  const std::string_view name = encoder_name(*explanation.encoder);
  if (!has_preset_data(*explanation.encoder)) return std::string(name) + " (no preset data)";
  std::string heading = std::string(name) + " preset " + explanation.preset;
  if (!explanation.tune.empty()) heading += ", tune " + explanation.tune;
  if (!explanation.exact) {
    heading += " (approximate: data of " + explanation.data_range + ")";
  }
  return heading;
}

std::string changed_line(const ChangedParameter& changed, std::string_view entry) {
  if (entry.ends_with(' ')) entry.remove_suffix(1);
  std::string line(entry);
  line += " (preset: ";
  line += changed.preset_value ? *changed.preset_value : std::string_view("not set");
  line += ")";
  return line;
}

std::string explanation_text(const Explanation& explanation,
                             std::span<const std::string_view> entries) {
  std::string text = explanation_heading(explanation) + "\n";
  if (!explanation.encoder || !has_preset_data(*explanation.encoder)) return text;
  for (const ChangedParameter& changed : explanation.changed) {
    // With 2 entries given, a change at index 2 is left out rather than read past the end.
    if (changed.entry_index < entries.size()) {
      // The entry and the preset's value are bytes of the settings: escaped,
      // so that each stays on its line.
      append_escaped(text, changed_line(changed, entries[changed.entry_index]));
      text += '\n';
    }
  }
  text += std::to_string(explanation.context_count) +
          (explanation.context_count == 1 ? " context parameter" : " context parameters") +
          " left out\n";
  if (!explanation.data_name.empty()) text += "preset data: " + explanation.data_name + "\n";
  return text;
}

std::string explanation_status(const Explanation& explanation, std::size_t selected,
                               std::string_view selected_entry) {
  std::string status = explanation_status(explanation);
  // With changes at 2, 5 and 9, selecting 5 finds its change; selecting 6 lands on 9, whose index
  // differs, so nothing is added.
  const auto found =
      std::lower_bound(explanation.changed.begin(), explanation.changed.end(), selected,
                       [](const ChangedParameter& changed, std::size_t index) {
                         return changed.entry_index < index;
                       });
  if (found != explanation.changed.end() && found->entry_index == selected) {
    status += " - " + changed_line(*found, selected_entry);
  }
  return status;
}

std::string explanation_status(const Explanation& explanation) {
  if (!explanation.encoder) return "unknown encoder";
  if (!has_preset_data(*explanation.encoder)) return explanation_heading(explanation);
  std::string status =
      std::string(encoder_name(*explanation.encoder)) + " preset " + explanation.preset;
  if (!explanation.tune.empty()) status += " + tune " + explanation.tune;
  // Counts entries, not keys: a changed parameter that stands twice counts as 2.
  status += ", " + std::to_string(explanation.changed.size()) + " changed";
  if (!explanation.exact) status += ", approximate";
  return status;
}

}  // namespace corvalin
