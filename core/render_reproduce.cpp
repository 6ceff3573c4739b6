/*
 * Reproduces loaded settings as an encoder command and renders the result as a shell line or a
 * JSON object. Both outputs start from a fresh parse of the settings text and take a form's
 * arguments from reproduce_arguments, so the line and the JSON agree. The JSON's nested objects
 * are built in strings of their own and appended to the outer one behind a bare key, so each has
 * to be closed before its string is used.
 */
#include "core/render_reproduce.hpp"

#include <optional>

#include "core/json_writer.hpp"
#include "core/pane_entries.hpp"
#include "core/parse.hpp"
#include "core/shell_quoting.hpp"

namespace corvalin {
namespace {

// The result points into text, so it has to be used before text goes away. An empty string stands
// for a value that is not set and becomes null.
std::optional<std::string_view> text_or_null(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

std::string_view form_name(ReproduceForm form) {
  for (const auto& [name, named] : reproduce_form_names) {
    if (named == form) return name;
  }
  return {};
}

void append_notes(std::string& out, const std::vector<ReproduceNote>& notes) {
  out += '[';
  bool first = true;
  for (const ReproduceNote& note : notes) {
    if (!first) out += ',';
    first = false;
    json::Object fields(out);
    fields.string("key", note.key);
    fields.string("reason", note.reason);
    fields.string_or_null("form", note.form ? std::optional(form_name(*note.form)) : std::nullopt);
    fields.close();
  }
  out += ']';
}

}  // namespace

Reproduction reproduce(const LoadedSettings& settings) {
  // The written order, whatever the panes show: the options follow the text.
  const ParsedSettings parsed = parse(settings.settings_text());
  const std::vector<std::string_view> entries = pane_entries(parsed.items, false);
  const auto& facts = settings.source().facts;
  // Without stream facts the pointer is null, which the rules read as facts unknown.
  return reproduce(settings.settings_text(), entries, facts ? &*facts : nullptr);
}

std::string reproduce_refusal(const Reproduction& reproduction, ReproduceForm form) {
  for (const ReproduceNote& note : reproduction.not_reproducible) {
    // A note with an empty key refuses the whole reproduction instead of naming one option, and
    // without a form it holds for each form. The first match in the list wins.
    if (note.key.empty() && (!note.form || *note.form == form)) return note.reason;
  }
  return std::string(neither_x264_nor_x265);
}

std::string reproduction_line(const Reproduction& reproduction, ReproduceForm form) {
  if (!reproduction.encoder) return {};
  return shell_join(reproduce_arguments(reproduction, form));
}

std::string reproduction_as_json(std::string_view source, const Reproduction& reproduction) {
  std::string forms;
  std::string arguments;
  std::string before;
  json::Object forms_object(forms);
  json::Object arguments_object(arguments);
  json::Object before_object(before);
  for (const auto& [name, form] : reproduce_form_names) {
    const std::vector<std::string> list = reproduce_arguments(reproduction, form);
    const std::string line = shell_join(list);
    // A form's line is null without an encoder or without arguments, while its list under
    // arguments is written in either case.
    forms_object.string_or_null(name, reproduction.encoder && !list.empty()
                                          ? std::optional<std::string_view>(line)
                                          : std::nullopt);
    arguments_object.strings(name, list);
    before_object.string_or_null(name, text_or_null(reproduce_preamble(reproduction, form)));
  }
  forms_object.close();
  arguments_object.close();
  before_object.close();

  std::string out;
  json::Object object(out);
  object.string("source", source);
  object.string_or_null("encoder", reproduction.encoder
                                       ? std::optional(encoder_name(*reproduction.encoder))
                                       : std::nullopt);
  object.string_or_null("version", text_or_null(reproduction.data_version));
  object.string_or_null("preset", text_or_null(reproduction.preset));
  object.string_or_null("tune", text_or_null(reproduction.tune));
  object.key("exact");
  out += reproduction.exact ? "true" : "false";
  object.key("stream_facts");
  out += reproduction.facts_known ? "true" : "false";
  object.key("pass");
  out += std::to_string(reproduction.pass);
  object.key("before");
  out += before;
  object.key("forms");
  out += forms;
  object.key("arguments");
  out += arguments;
  object.key("unverified");
  append_notes(out, reproduction.unverified);
  object.key("not_reproducible");
  append_notes(out, reproduction.not_reproducible);
  object.close();
  out += '\n';
  return out;
}

std::string render_reproduction(const LoadedSettings& settings, Format format, ReproduceForm form) {
  switch (format) {
    case Format::lines: {
      const std::string line = reproduction_line(reproduce(settings), form);
      // An empty line stays empty, so settings without an encoder print nothing rather than a
      // blank line.
      return line.empty() ? line : line + "\n";
    }
    case Format::json:
      return reproduction_as_json(settings.source_name(), reproduce(settings));
    default:
      return {};
  }
}

}  // namespace corvalin
