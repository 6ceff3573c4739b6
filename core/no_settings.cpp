/*
 * Turns what a settings source names as its maker into text for people: one sentence for a
 * message, or an encoder and version pair for a sheet row. Both ways first ask the same table of
 * names whether the maker writes its settings by default, and work on the raw text only when it
 * does not.
 */
#include "core/no_settings.hpp"

#include <array>
#include <utility>

#include "core/loaded_settings.hpp"

namespace corvalin {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// x264 and x265 write their settings into every stream unless told not to;
// a file that names one of them and holds none was made so.
std::string_view writes_unless_told(std::string_view made_by) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> names{{
      {"libx264", "x264"},
      {"libx265", "x265"},
      {"x264", "x264"},
      {"x265", "x265"},
  }};
  for (const auto& [name, encoder] : names) {
    const std::size_t at = made_by.find(name);
    if (at == std::string_view::npos) continue;
    // Only a whole word between spaces counts: "x264" within "libx264" follows a "b" and fails, so
    // the lib names need rows of their own.
    const bool word_begins = at == 0 || made_by[at - 1] == ' ';
    const std::size_t end = at + name.size();
    if (word_begins && (end == made_by.size() || made_by[end] == ' ')) return encoder;
  }
  return {};
}

}  // namespace

std::string no_settings_message(const SettingsSource& source) {
  const std::string_view encoder = writes_unless_told(source.made_by);
  if (!encoder.empty()) {
    // Both encoders call the option so.
    return std::string(encoder) + " stream without its settings (made with --no-info)";
  }
  std::string message(no_settings_found);
  if (!source.made_by.empty()) {
    message += " (made by " + source.made_by + ", which writes none)";
  } else if (!source.codec.empty()) {
    message += " (" + source.codec + " video; nothing in it names the encoder)";
  }
  return message;
}

NamedEncoder named_encoder(const SettingsSource& source) {
  const std::string_view made_by = source.made_by;
  if (made_by.empty()) return {"none", ""};
  const std::string_view encoder = writes_unless_told(made_by);
  if (!encoder.empty()) return {std::string(encoder), ""};
  const std::size_t space = made_by.rfind(' ');
  if (space != std::string_view::npos) {
    const std::string_view first = made_by.substr(0, space);
    const std::string_view last = made_by.substr(space + 1);
    // The size is checked before each index, since text ending in a space leaves the last word
    // empty.
    const bool last_is_version =
        !last.empty() &&
        (is_digit(last[0]) || (last.size() > 1 && last[0] == 'v' && is_digit(last[1])));
    if (last_is_version) return {std::string(first), std::string(last)};
    return {std::string(last), std::string(first)};  // "Lavc59.37.100 libsvtav1"
  }
  // Without a space the first digit starts the version; text with no digit is all encoder and
  // leaves the version empty.
  std::size_t letters = 0;
  while (letters < made_by.size() && !is_digit(made_by[letters])) ++letters;
  return {std::string(made_by.substr(0, letters)), std::string(made_by.substr(letters))};
}

}  // namespace corvalin
