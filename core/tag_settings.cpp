/*
 * Turns a tag's value into a settings text: a value with options_marker passes through, any other
 * gets a heading and has its arguments rewritten by re_parse2.
 */
#include "core/tag_settings.hpp"

#include "core/parse.hpp"
#include "core/re_parse2.hpp"

namespace corvalin {

std::string tag_settings_text(std::string_view tag_name, std::string_view value) {
  if (value.find(options_marker) != std::string_view::npos) return std::string(value);
  std::string text;
  // aomenc puts its version in front of its arguments as one word.
  constexpr std::string_view version_word = "version:";
  std::size_t start = value.find_first_not_of(' ');
  if (start != std::string_view::npos && value.substr(start).starts_with(version_word)) {
    const std::size_t end = value.find(' ', start);
    // For "version:v3.6.0 --cpu-used=8", end is 14 and the count 14 - 0 - 8 = 6, "v3.6.0".
    const std::string_view version =
        value.substr(start + version_word.size(),
                     end == std::string_view::npos ? end : end - start - version_word.size());
    text = "aomenc " + std::string(version) + " - ";
    value = end == std::string_view::npos ? std::string_view() : value.substr(end);
  }
  text += tag_name;
  text += " tag - ";
  text += options_marker;
  const std::string arguments = re_parse2(value);
  // The result must be at least as long as paste_prefix, or substr throws.
  text.append(std::string_view(arguments).substr(paste_prefix.size()));
  return text;
}

}  // namespace corvalin
