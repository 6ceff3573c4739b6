/*
 * Looks up settings by key and parses their text. The number parsers accept a text only when all
 * of it is consumed, and report failure as nullopt, so callers choose their own fallback.
 */
#include "core/reproduce/values.hpp"

#include <charconv>
#include <cstdlib>
#include <string>

namespace corvalin::reproduce_parts {

std::optional<std::string_view> Values::find(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

std::optional<long> to_long(std::string_view text, int base) {
  // from_chars does not take a "0x" prefix itself, so it is cut off first: "0x113" is read as
  // "113", giving 275.
  if (base == 16 && text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
  }
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> to_double(std::string_view text) {
  // strtod needs a terminated string; the values are a few bytes long.
  const std::string copy(text);
  // strtod would stop at the start of an empty text, which the end check below would take for
  // success.
  if (copy.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

std::pair<std::string_view, std::string_view> split_at(std::string_view text, char separator) {
  const auto at = text.find(separator);
  if (at == std::string_view::npos) return {text, {}};
  return {text.substr(0, at), text.substr(at + 1)};
}

bool switched_on(std::string_view key, std::string_view value) {
  // Tested first, so a key that itself begins with "no-" still counts as on.
  if (value == key) return true;
  if (value.starts_with("no-")) return false;
  return value != "0";
}

}  // namespace corvalin::reproduce_parts
