/*
 * Shared helpers for the encoders' option rules. PresetValues resolves a preset and tune to one
 * column index when built, and later lookups read that column for a key. The rules compare an
 * entry's value with it, while the table searches choose a rule or map a name; an entry no rule
 * reads ends in the generic conversion.
 */
#include "core/reproduce/option_builder.hpp"

#include <algorithm>

namespace corvalin::reproduce_parts {

PresetValues::PresetValues(const PresetTable& table, std::string_view preset, std::string_view tune)
    : table_(&table) {
  const auto preset_at = std::find(table.presets.begin(), table.presets.end(), preset);
  const auto tune_at = std::find(table.tunes.begin(), table.tunes.end(), tune);
  const std::size_t preset_index = static_cast<std::size_t>(preset_at - table.presets.begin());
  std::optional<std::size_t> tune_index;
  // With no listed tune the index stays empty, which equals only a combination that has no tune.
  if (tune_at != table.tunes.end()) tune_index = tune_at - table.tunes.begin();
  for (std::size_t i = 0; i < table.combinations.size(); ++i) {
    if (table.combinations[i].preset == preset_index && table.combinations[i].tune == tune_index) {
      combination_ = i;
    }
  }
}

std::optional<std::string_view> PresetValues::operator()(std::string_view key) const {
  const auto found = table_->values.find(key);
  // The bounds check keeps a row with fewer columns than combinations from being read past its
  // end.
  if (found == table_->values.end() || combination_ >= found->second.size()) return std::nullopt;
  return found->second[combination_];
}

Rule find_rule(std::span<const KeyRule> rules, std::string_view key) {
  for (const KeyRule& rule : rules) {
    if (rule.key == key) return rule.rule;
  }
  // Callers must test for null before calling the result.
  return nullptr;
}

std::optional<std::string_view> lookup(KeyPairs table, std::string_view key) {
  for (const auto& [from, to] : table) {
    if (from == key) return to;
  }
  return std::nullopt;
}

bool listed(std::span<const std::string_view> keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

namespace {

// --min-keyint is derived as min(keyint / 10, fps) when not given: a value of
// keyint / 10 comes from any input at that rate or faster.
bool min_keyint_is_derived(std::string_view min_keyint, std::string_view keyint) {
  const auto minimum = to_long(min_keyint);
  const auto maximum = to_long(keyint);
  // A minimum that is not a number counts as derived, so no option is written.
  if (!minimum) return true;
  if (!maximum) return false;  // "infinite": derived from the frame rate alone
  // keyint 250 gives 25; keyint 5 gives 0, raised to 1.
  return *minimum == std::max(1L, *maximum / 10);
}

}  // namespace

bool min_keyint(Builder& build, const Entry& entry) {
  if (!min_keyint_is_derived(entry.value, entry.values["keyint"])) {
    build.option("min-keyint", std::string(entry.value));
  }
  // True even when nothing was added: the value was read.
  return true;
}

void pass_through(Builder& build, std::string_view key, std::string_view value) {
  // For key "sao", the value "sao" gives the switch on and "no-sao" gives it off.
  if (value == key || value == "no-" + std::string(key)) {
    build.toggle(key, value == key);
  } else {
    build.option(std::string(key), std::string(value));
  }
}

}  // namespace corvalin::reproduce_parts
