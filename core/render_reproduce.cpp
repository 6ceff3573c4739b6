#include "core/render_reproduce.hpp"

#include <optional>

#include "core/json_writer.hpp"
#include "core/pane_entries.hpp"
#include "core/parse.hpp"

namespace corvalin {
namespace {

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
    out += '{';
    json::append_key(out, "key", true);
    json::append_string(out, note.key);
    json::append_key(out, "reason");
    json::append_string(out, note.reason);
    json::append_key(out, "form");
    json::append_string_or_null(out,
                                note.form ? std::optional(form_name(*note.form)) : std::nullopt);
    out += '}';
  }
  out += ']';
}

}  // namespace

Reproduction reproduce(const LoadedSettings& settings) {
  // The written order, whatever the panes show: the options follow the text.
  const ParsedSettings parsed = parse(settings.settings_text());
  const std::vector<std::string_view> entries = pane_entries(parsed.items, false);
  const auto& facts = settings.source().facts;
  return reproduce(settings.settings_text(), entries, facts ? &*facts : nullptr);
}

std::string reproduction_line(const Reproduction& reproduction, ReproduceForm form) {
  if (!reproduction.encoder) return {};
  return shell_join(reproduce_arguments(reproduction, form));
}

std::string reproduction_as_json(std::string_view source, const Reproduction& reproduction) {
  std::string forms = "{";
  std::string arguments = "{";
  std::string before = "{";
  bool first = true;
  for (const auto& [name, form] : reproduce_form_names) {
    const std::vector<std::string> list = reproduce_arguments(reproduction, form);
    const std::string line = shell_join(list);
    json::append_key(forms, name, first);
    json::append_string_or_null(
        forms, reproduction.encoder ? std::optional<std::string_view>(line) : std::nullopt);
    json::append_key(arguments, name, first);
    arguments += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i > 0) arguments += ',';
      json::append_string(arguments, list[i]);
    }
    arguments += ']';
    json::append_key(before, name, first);
    json::append_string_or_null(before, text_or_null(reproduce_preamble(reproduction, form)));
    first = false;
  }
  forms += '}';
  arguments += '}';
  before += '}';

  std::string out = "{";
  json::append_key(out, "source", true);
  json::append_string(out, source);
  json::append_key(out, "encoder");
  json::append_string_or_null(out, reproduction.encoder
                                       ? std::optional(encoder_name(*reproduction.encoder))
                                       : std::nullopt);
  json::append_key(out, "version");
  json::append_string_or_null(out, text_or_null(reproduction.data_version));
  json::append_key(out, "preset");
  json::append_string_or_null(out, text_or_null(reproduction.preset));
  json::append_key(out, "tune");
  json::append_string_or_null(out, text_or_null(reproduction.tune));
  json::append_key(out, "exact");
  out += reproduction.exact ? "true" : "false";
  json::append_key(out, "stream_facts");
  out += reproduction.facts_known ? "true" : "false";
  json::append_key(out, "pass");
  out += std::to_string(reproduction.pass);
  json::append_key(out, "before");
  out += before;
  json::append_key(out, "forms");
  out += forms;
  json::append_key(out, "arguments");
  out += arguments;
  json::append_key(out, "unverified");
  append_notes(out, reproduction.unverified);
  json::append_key(out, "not_reproducible");
  append_notes(out, reproduction.not_reproducible);
  out += "}\n";
  return out;
}

std::string render_reproduction(const LoadedSettings& settings, Format format, ReproduceForm form) {
  switch (format) {
    case Format::lines: {
      const std::string line = reproduction_line(reproduce(settings), form);
      return line.empty() ? line : line + "\n";
    }
    case Format::json:
      return reproduction_as_json(settings.source_name(), reproduce(settings));
    default:
      return {};
  }
}

}  // namespace corvalin
