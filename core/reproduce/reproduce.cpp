// From the settings to a Reproduction: the preset explain() finds, then each
// entry through its encoder's rules (x264_options.cpp, x265_options.cpp), the
// stream facts and what each form's tool sets itself.
#include "core/reproduce.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/explain.hpp"
#include "core/preset_table.hpp"
#include "core/preset_versions.hpp"
#include "core/rate_control.hpp"
#include "core/reproduce/encoder_options.hpp"
#include "core/reproduce/form_limits.hpp"
#include "core/reproduce/forms.hpp"
#include "core/reproduce/option_builder.hpp"
#include "core/reproduce/stream_fact_options.hpp"
#include "core/reproduce/values.hpp"
#include "core/settings_header.hpp"

namespace corvalin {
namespace {

using namespace reproduce_parts;

void take_rate(Reproduction& out, const RateControl& rate) {
  out.rate = rate.mode;
  out.pass = rate.pass;
  if (rate.mode == RateMode::none) return;
  // Without the key, the encoder's default.
  const bool x264 = out.encoder == Encoder::x264;
  const std::string_view fallback = rate.mode != RateMode::crf ? "0" : x264 ? "23.0" : "28.0";
  out.rate_value = std::string(rate.value.value_or(fallback));
}

// The keys the newest data's version writes and this one does not: a newer
// encoder given these options sets them to its own defaults.
void note_newer_keys(Builder& build, const PresetTable& table) {
  const PresetTable& newest = preset_table(table.encoder);
  if (&newest == &table) return;
  std::vector<std::string_view> keys;
  for (const auto& [key, values] : newest.values) {
    if (!table.values.contains(key) && !table.context.contains(key)) keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  for (const std::string_view key : keys) {
    build.unverified(key, "not written by " + table_name(table) +
                              ": a newer encoder given these options takes its own default");
  }
}

std::optional<long> made_by(Encoder encoder, std::string_view settings_text,
                            const PresetTable& table) {
  const std::string_view header = settings_header(settings_text);
  const auto own = encoder == Encoder::x264
                       ? x264_revision(header)
                       : version_number(encoder, encoder_version(encoder, header));
  return own ? own : version_number(encoder, table.build);
}

// The options out's encoder form adds that the encode's own program lacks, and
// that program's name for the notes: by the encode's x264 revision where the
// data has the option's history, else those of the table's build.
std::string take_lacked_options(Reproduction& out, const PresetTable& table,
                                std::string_view settings_text) {
  out.encoder_lacks.assign(table.lacks.begin(), table.lacks.end());
  const auto revision =
      out.encoder == Encoder::x264 ? x264_revision(settings_header(settings_text)) : std::nullopt;
  if (!revision || table.option_revisions.empty()) return table_name(table);
  const auto by_history = [&](std::string_view name) {
    return std::any_of(table.option_revisions.begin(), table.option_revisions.end(),
                       [&](const OptionRevisions& option) { return option.name == name; });
  };
  std::erase_if(out.encoder_lacks, by_history);
  for (const OptionRevisions& option : table.option_revisions) {
    const bool taken = std::any_of(table.option_revisions.begin(), table.option_revisions.end(),
                                   [&](const OptionRevisions& other) {
                                     return other.name == option.name &&
                                            other.span.low <= *revision &&
                                            *revision <= other.span.high;
                                   });
    const bool listed = std::find(out.encoder_lacks.begin(), out.encoder_lacks.end(),
                                  option.name) != out.encoder_lacks.end();
    if (!taken && !listed) out.encoder_lacks.emplace_back(option.name);
  }
  return "x264 r" + std::to_string(*revision);
}

}  // namespace

Reproduction reproduce(std::string_view settings_text, std::span<const std::string_view> entries,
                       const StreamFacts* facts) {
  Reproduction out;
  const Explanation explanation = explain(settings_text, entries);
  out.encoder = explanation.encoder;
  if (!out.encoder) {
    out.not_reproducible.push_back({"", "neither x264 nor x265 settings"});
    return out;
  }
  if (*out.encoder == Encoder::aomenc) {
    // aomenc's tag is its own command line: its arguments are the options.
    for (std::string_view entry : entries) {
      if (entry.ends_with(' ')) entry.remove_suffix(1);
      if (entry.empty()) continue;
      const std::size_t equals = entry.find('=');
      EncoderOption option{std::string(entry.substr(0, equals)), std::nullopt};
      if (equals != std::string_view::npos) option.value = std::string(entry.substr(equals + 1));
      out.options.push_back(std::move(option));
    }
    for (const ReproduceForm form : {ReproduceForm::ffmpeg, ReproduceForm::handbrake}) {
      out.not_reproducible.push_back(
          {"", "aomenc's options: ffmpeg's and HandBrake's AV1 encoders name them otherwise",
           form});
    }
    return out;
  }
  if (!has_preset_data(*out.encoder)) {
    out.not_reproducible.push_back({"", "no options are made for " +
                                            std::string(encoder_name(*out.encoder)) +
                                            " settings (only for x264, x265 and aomenc)"});
    out.encoder.reset();
    return out;
  }
  out.data_version = explanation.data_version;
  out.exact = explanation.exact;
  out.preset = explanation.preset;
  out.tune = explanation.tune;
  // The table of the version that made the encode: its presets, its keys.
  const PresetTable& table = *explanation.table;
  out.data_build = std::string(table.build);
  const PresetValues preset(table, out.preset, out.tune);

  Values values;
  RateKeys rate_keys;
  std::vector<PresetParameter> parameters;
  parameters.reserve(entries.size());
  for (const std::string_view entry : entries) {
    const auto parameter = preset_parameter(entry);
    if (!parameter || parameter->key.empty()) continue;
    parameters.push_back(*parameter);
    values.add(parameter->key, parameter->value);
    rate_keys.take(parameter->key, parameter->value);
  }
  // x264 writes its chroma offset after its own adjustment, which depends on
  // the chroma format: the facts come first.
  if (facts && *out.encoder == Encoder::x264) out.chroma_format = facts->chroma_format_idc;
  take_rate(out, rate_control(rate_keys));

  Builder build{out, made_by(*out.encoder, settings_text, table)};
  X265Groups groups;
  for (const PresetParameter& parameter : parameters) {
    const Entry entry{parameter.key, parameter.value, preset(parameter.key), values, preset};
    const bool known =
        *out.encoder == Encoder::x264 ? x264_entry(build, entry) : x265_entry(build, entry, groups);
    if (known) continue;
    // A key without a preset value the data knows: another version's, or a
    // value form the rules do not read.
    const bool data_knows =
        table.values.contains(parameter.key) || table.context.contains(parameter.key);
    pass_through(build, parameter.key, parameter.value);
    if (!data_knows) {
      build.unverified(parameter.key, "not written by " + table_name(table) +
                                          ": passed as the option of the same name");
    }
  }
  if (!groups.zones.empty()) build.option("zones", groups.zones);
  note_newer_keys(build, table);
  apply_facts(out, values, facts);
  apply_form_limits(out, values);
  note_options_not_taken(out, take_lacked_options(out, table, settings_text));
  return out;
}

}  // namespace corvalin
