// What the option rules of each encoder share: the Reproduction they build,
// the preset's values to compare with, and the form of their key tables.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/preset_table.hpp"
#include "core/reproduce.hpp"
#include "core/reproduce/values.hpp"

namespace corvalin::reproduce_parts {

struct Builder {
  Reproduction& out;
  // The version that made the encode, as version_number gives it: x264's
  // revision, x265's version; the header's where it names one, else the
  // data build's. nullopt: neither tells.
  std::optional<long> made_by = std::nullopt;
  void option(std::string name, std::optional<std::string> value = std::nullopt) {
    out.options.push_back({std::move(name), std::move(value)});
  }
  // A switch as x264_param_parse and x265_param_parse read it: on or no-.
  void toggle(std::string_view name, bool on) { option((on ? "" : "no-") + std::string(name)); }
  void not_reproducible(std::string_view key, std::string reason) {
    out.not_reproducible.push_back({std::string(key), std::move(reason)});
  }
  void unverified(std::string_view key, std::string reason) {
    out.unverified.push_back({std::string(key), std::move(reason)});
  }
};

// The preset and tune's value of each key, as preset_parameter gives it.
class PresetValues {
 public:
  PresetValues(const PresetTable& table, std::string_view preset, std::string_view tune);
  [[nodiscard]] std::optional<std::string_view> operator()(std::string_view key) const;

 private:
  const PresetTable* table_ = nullptr;
  std::size_t combination_ = 0;
};

// One entry as a key's rule reads it.
struct Entry {
  std::string_view key;
  std::string_view value;
  std::optional<std::string_view> preset_value;  // nullopt: the preset does not write it
  const Values& values;
  const PresetValues& preset;  // every key's preset value, for rules that read others
};

// A key's rule: true when it read the value (giving options or not), false
// when the value has a form it does not read.
using Rule = bool (*)(Builder&, const Entry&);
struct KeyRule {
  std::string_view key;
  Rule rule;
};
[[nodiscard]] Rule find_rule(std::span<const KeyRule> rules, std::string_view key);

// A key and what it maps to: an option's name, a default value.
using KeyPairs = std::span<const std::pair<std::string_view, std::string_view>>;
[[nodiscard]] std::optional<std::string_view> lookup(KeyPairs table, std::string_view key);
[[nodiscard]] bool listed(std::span<const std::string_view> keys, std::string_view key);

// The rule of both encoders' smallest GOP (x264's keyint_min, x265's
// min-keyint): --min-keyint only where the value is not derived from keyint.
bool min_keyint(Builder& build, const Entry& entry);

// The generic rule: a switch as a switch, a value as --key value.
void pass_through(Builder& build, std::string_view key, std::string_view value);

}  // namespace corvalin::reproduce_parts
