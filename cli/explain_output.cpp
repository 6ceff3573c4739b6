/*
 * Explains a settings text against the encoder presets, as readable text or as one line of JSON.
 * write_explanation parses the text into entries and passes both to render_explanation, which runs
 * explain and picks the form. Changed parameters refer to entries by index, so rendering must use
 * the very list that explain was given.
 */
#include "cli/explain_output.hpp"

#include <nlohmann/json.hpp>

#include <vector>

#include "core/explain.hpp"
#include "core/pane_entries.hpp"
#include "core/parse.hpp"
#include "core/preset_table.hpp"

namespace corvalin::cli {
namespace {

// An empty string means there is no name to give, and readers of the JSON see that as null.
nlohmann::ordered_json text_or_null(const std::string& text) {
  if (text.empty()) return nullptr;
  return latin1_to_utf8(text);
}

std::string as_json(std::string_view source, const Explanation& explanation,
                    std::span<const std::string_view> entries) {
  nlohmann::ordered_json changed = nlohmann::ordered_json::array();
  for (const ChangedParameter& parameter : explanation.changed) {
    // An entry that preset_parameter cannot split still gets its row, with the default
    // PresetParameter's key and value.
    const PresetParameter entry =
        preset_parameter(entries[parameter.entry_index]).value_or(PresetParameter{});
    // preset_value is null only when the optional is unset; a preset value that is an empty string
    // is kept as "".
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
    // Other formats have no rendering here and give an empty string, which write_explanation
    // passes on to the sink.
    default:
      return {};
  }
}

void write_explanation(ByteSink& out, Format format, bool sorted, std::string_view source,
                       std::string_view settings_text) {
  // parsed must outlive entries, whose views point into its items.
  const ParsedSettings parsed = parse(settings_text);
  const std::vector<std::string_view> entries = pane_entries(parsed.items, sorted);
  out.write(render_explanation(format, source, settings_text, entries));
}

}  // namespace corvalin::cli
