#include "cli/output.hpp"

#include <nlohmann/json.hpp>

#include "core/exports.hpp"
#include "core/pane_entries.hpp"

namespace corvalin::cli {

std::string latin1_to_utf8(std::string_view bytes) {
  std::string utf8;
  utf8.reserve(bytes.size() + bytes.size() / 4);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8.push_back(c);
    } else {
      utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return utf8;
}

namespace {

std::string as_json(std::string_view source, std::string_view display,
                    std::span<const std::string_view> entries) {
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (std::string_view entry : entries) items.push_back(latin1_to_utf8(entry));
  const nlohmann::ordered_json object = {{"source", latin1_to_utf8(source)},
                                         {"display", latin1_to_utf8(display)},
                                         {"items", std::move(items)}};
  return object.dump() + "\n";
}

}  // namespace

std::optional<Format> format_from_name(std::string_view name) {
  if (name == "lines") return Format::lines;
  if (name == "display") return Format::display;
  if (name == "text") return Format::text;
  if (name == "excel") return Format::excel;
  if (name == "param") return Format::param;
  if (name == "json") return Format::json;
  return std::nullopt;
}

std::string render(Format format, std::string_view source, std::string_view display,
                   std::span<const std::string_view> entries) {
  switch (format) {
    case Format::lines:
      return entries_as_lines(entries);
    case Format::display:
      return std::string(display);
    case Format::text:
      return items_as_text(entries);
    case Format::excel:
      return items_as_excel(entries);
    case Format::param:
      return items_as_param(entries);
    case Format::json:
      return as_json(source, display, entries);
  }
  return {};
}

}  // namespace corvalin::cli
