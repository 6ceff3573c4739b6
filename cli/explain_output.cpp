#include "cli/explain_output.hpp"

#include <nlohmann/json.hpp>

#include "core/entry_key_value.hpp"
#include "core/explain.hpp"

namespace corvalin::cli {
namespace {

nlohmann::ordered_json text_or_null(const std::string& text) {
  if (text.empty()) return nullptr;
  return latin1_to_utf8(text);
}

std::string as_json(std::string_view source, const Explanation& explanation,
                    std::span<const std::string_view> entries) {
  nlohmann::ordered_json changed = nlohmann::ordered_json::array();
  for (const ChangedParameter& parameter : explanation.changed) {
    const EntryKeyValue entry = entry_key_value(entries[parameter.entry_index]);
    changed.push_back(
        {{"key", latin1_to_utf8(entry.key)},
         {"value", latin1_to_utf8(entry.value)},
         {"preset_value", parameter.preset_value
                              ? nlohmann::ordered_json(latin1_to_utf8(*parameter.preset_value))
                              : nlohmann::ordered_json(nullptr)}});
  }
  const nlohmann::ordered_json object = {
      {"source", latin1_to_utf8(source)},
      {"encoder", explanation.encoder
                      ? nlohmann::ordered_json(std::string(encoder_name(*explanation.encoder)))
                      : nlohmann::ordered_json(nullptr)},
      {"preset", text_or_null(explanation.preset)},
      {"tune", text_or_null(explanation.tune)},
      {"exact", explanation.exact},
      {"changed", std::move(changed)},
      {"context_left_out", explanation.context_count}};
  return object.dump() + "\n";
}

}  // namespace

std::string render_explanation(Format format, std::string_view source,
                               std::string_view settings_text,
                               std::span<const std::string_view> entries) {
  const Explanation explanation = explain(settings_text, entries);
  switch (format) {
    case Format::lines:
      return explanation_text(explanation, entries);
    case Format::json:
      return as_json(source, explanation, entries);
    default:
      return {};
  }
}

}  // namespace corvalin::cli
