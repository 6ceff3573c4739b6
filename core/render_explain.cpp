/*
 * Turns the explanation held by loaded settings into lines or one JSON object. The JSON grows in a
 * single string that the object writers and the direct appends share, so after a bare key its
 * value has to be appended at once. Changed parameters refer to entries by index, so the entries
 * must be listed first; render_explanation sees to that, while a direct caller of the JSON
 * function has to do it.
 */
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
  std::string out;
  json::Object object(out);
  object.string("source", settings.source_name());
  object.string_or_null("encoder", explanation.encoder
                                       ? std::optional(encoder_name(*explanation.encoder))
                                       : std::nullopt);
  object.string_or_null("preset", text_or_null(explanation.preset));
  object.string_or_null("tune", text_or_null(explanation.tune));
  object.key("exact");
  out += explanation.exact ? "true" : "false";
  object.string_or_null("data", text_or_null(explanation.data_name));
  object.key("changed");
  out += '[';
  bool first = true;
  for (const ChangedParameter& parameter : explanation.changed) {
    // An entry that does not parse falls back to a default PresetParameter, so the list still has
    // one object per changed parameter.
    const PresetParameter entry =
        preset_parameter(settings.entry(parameter.entry_index)).value_or(PresetParameter{});
    if (!first) out += ',';
    first = false;
    json::Object change(out);
    change.string("key", entry.key);
    change.string("value", entry.value);
    change.string_or_null("preset_value", parameter.preset_value);
    change.close();
  }
  out += ']';
  object.key("context_left_out");
  out += std::to_string(explanation.context_count);
  object.close();
  out += '\n';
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
