#include "core/render_settings.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/exports.hpp"
#include "core/json_writer.hpp"
#include "core/pane_entries.hpp"

namespace corvalin {
namespace {

// The formats are their entries' pieces joined with nothing between, so a
// batch at a time gives the same bytes as the whole list at once. `first`
// says whether a json item list has none in front of the batch.
std::string batch_text(Format format, std::span<const std::string_view> entries, bool first,
                       json::Form items_form) {
  switch (format) {
    case Format::lines:
      return entries_as_lines(entries);
    case Format::text:
      return items_as_text(entries);
    case Format::excel:
      return items_as_excel(entries);
    case Format::param:
      return items_as_param(entries);
    case Format::json:
      break;
    case Format::display:
    case Format::csv:
      return {};
  }
  std::string text;
  for (const std::string_view entry : entries) {
    if (!first) text.push_back(',');
    first = false;
    text.push_back('"');
    json::append_chars(text, entry, items_form);
    text.push_back('"');
  }
  return text;
}

// The form of all the entries: every entry is a piece of the parameter part
// cut at ASCII bytes, so text when the settings text is and the part starts
// at a character (without a marker it starts behind 8 bytes, which may cut
// one: then shown() is not text); else each is looked at.
json::Form items_form(const LoadedSettings& settings, json::Form display_form) {
  if (display_form == json::Form::text &&
      json::form_of(settings.settings_text()) == json::Form::text) {
    return json::Form::text;
  }
  json::Form form = json::Form::text;
  settings.for_each_batch([&](std::span<const std::string_view> batch) {
    for (const std::string_view entry : batch) {
      if (json::form_of(entry) == json::Form::latin1) form = json::Form::latin1;
    }
  });
  return form;
}

}  // namespace

void render_settings(ByteSink& out, const LoadedSettings& settings, Format format) {
  if (format == Format::display) {
    out.write(settings.shown());
    out.write(" ");
    return;
  }
  std::string head;
  std::optional<json::Object> object;
  json::Form form = json::Form::text;
  if (format == Format::json) {
    object.emplace(head);
    object->string("source", settings.source_name());
    // Only a cut text has the field: a whole one's JSON stays as it was.
    if (const std::uint64_t cut = settings.source().place.cut_bytes; cut > 0) {
      object->key("cut_bytes");
      head += std::to_string(cut);
    }
    const json::Form display_form = json::form_of(settings.shown());
    object->key("display", display_form);
    head += '"';
    out.write(head);
    // The display text may be most of a paste: out in pieces.
    json::write_chars(out, settings.shown(), display_form);
    head = " \"";
    form = items_form(settings, display_form);
    object->key("items", form);
    head += '[';
    out.write(head);
  }
  bool first = true;
  settings.for_each_batch([&](std::span<const std::string_view> batch) {
    out.write(batch_text(format, batch, first, form));
    first = false;
  });
  if (format == Format::json) {
    head = "]";
    object->close();
    head += '\n';
    out.write(head);
  }
}

}  // namespace corvalin
