// From the settings to a Reproduction: the preset explain() finds, then each
// entry through its encoder's rules (x264_options.cpp, x265_options.cpp), the
// stream facts and what each form's tool sets itself.
#include "core/reproduce.hpp"

#include <string>
#include <vector>

#include "core/explain.hpp"
#include "core/preset_table.hpp"
#include "core/rate_control.hpp"
#include "core/reproduce/encoder_options.hpp"
#include "core/reproduce/form_limits.hpp"
#include "core/reproduce/option_builder.hpp"
#include "core/reproduce/stream_fact_options.hpp"
#include "core/reproduce/values.hpp"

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
  if (!has_preset_data(*out.encoder)) {
    out.not_reproducible.push_back({"", std::string(encoder_name(*out.encoder)) +
                                            " settings: only x264 and x265 options are made"});
    out.encoder.reset();
    return out;
  }
  out.data_version = explanation.data_version;
  out.exact = explanation.exact;
  out.preset = explanation.preset;
  out.tune = explanation.tune;
  const PresetTable& table = preset_table(*out.encoder);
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

  Builder build{out};
  X265Groups groups;
  for (const PresetParameter& parameter : parameters) {
    const Entry entry{parameter.key, parameter.value, preset(parameter.key), values};
    const bool known =
        *out.encoder == Encoder::x264 ? x264_entry(build, entry) : x265_entry(build, entry, groups);
    if (known) continue;
    // A key without a preset value the data knows: another version's, or a
    // value form the rules do not read.
    const bool data_knows =
        table.values.contains(parameter.key) || table.context.contains(parameter.key);
    pass_through(build, parameter.key, parameter.value);
    if (!data_knows) {
      build.unverified(parameter.key, "not written by " + std::string(encoder_name(*out.encoder)) +
                                          " " + out.data_version +
                                          ": passed as the option of the same name");
    }
  }
  if (!groups.zones.empty()) build.option("zones", groups.zones);
  apply_facts(out, values, facts);
  apply_form_limits(out, values);
  return out;
}

}  // namespace corvalin
