#include "core/render_settings.hpp"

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
std::string batch_text(Format format, std::span<const std::string_view> entries, bool first) {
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
    json::append_string(text, entry);
  }
  return text;
}

}  // namespace

void render_settings(ByteSink& out, const LoadedSettings& settings, Format format) {
  if (format == Format::display) {
    out.write(settings.shown());
    out.write(" ");
    return;
  }
  if (format == Format::json) {
    std::string head = "{";
    json::append_key(head, "source", true);
    json::append_string(head, settings.source_name());
    json::append_key(head, "display");
    head += '"';
    out.write(head);
    // The display text may be most of a paste: out in pieces.
    json::write_chars(out, settings.shown());
    out.write(" \",\"items\":[");
  }
  bool first = true;
  settings.for_each_batch([&](std::span<const std::string_view> batch) {
    out.write(batch_text(format, batch, first));
    first = false;
  });
  if (format == Format::json) out.write("]}\n");
}

}  // namespace corvalin
