#include "core/render_explain.hpp"

#include <optional>
#include <string_view>

#include "core/json_writer.hpp"
#include "core/preset_table.hpp"

namespace corvalin {
namespace {

std::optional<std::string_view> text_or_null(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

std::string explanation_as_json(const LoadedSettings& settings) {
  const Explanation& explanation = settings.explanation();
  std::string out = "{";
  json::append_key(out, "source", true);
  json::append_string(out, settings.source_name());
  json::append_key(out, "encoder");
  json::append_string_or_null(
      out, explanation.encoder ? std::optional(encoder_name(*explanation.encoder)) : std::nullopt);
  json::append_key(out, "preset");
  json::append_string_or_null(out, text_or_null(explanation.preset));
  json::append_key(out, "tune");
  json::append_string_or_null(out, text_or_null(explanation.tune));
  json::append_key(out, "exact");
  out += explanation.exact ? "true" : "false";
  json::append_key(out, "data");
  json::append_string_or_null(out, text_or_null(explanation.data_name));
  json::append_key(out, "changed");
  out += '[';
  bool first = true;
  for (const ChangedParameter& parameter : explanation.changed) {
    const PresetParameter entry =
        preset_parameter(settings.entry(parameter.entry_index)).value_or(PresetParameter{});
    if (!first) out += ',';
    first = false;
    out += '{';
    json::append_key(out, "key", true);
    json::append_string(out, entry.key);
    json::append_key(out, "value");
    json::append_string(out, entry.value);
    json::append_key(out, "preset_value");
    json::append_string_or_null(out, parameter.preset_value);
    out += '}';
  }
  out += ']';
  json::append_key(out, "context_left_out");
  out += std::to_string(explanation.context_count);
  out += "}\n";
  return out;
}

std::string render_explanation(LoadedSettings& settings, Format format) {
  if (!settings.listed()) settings.list_entries();
  switch (format) {
    case Format::lines:
      return explanation_text(settings.explanation(), settings.entries());
    case Format::json:
      return explanation_as_json(settings);
    default:
      return {};
  }
}

}  // namespace corvalin
