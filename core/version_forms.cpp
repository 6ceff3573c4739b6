#include "core/version_forms.hpp"

#include <array>
#include <utility>

#include "core/parse.hpp"

namespace corvalin {
namespace {

constexpr std::string_view window_label = "conformance-window-offsets";
constexpr std::array<std::string_view, 2> window_values = {"right=", "bottom="};
// Keys x265 writes without a space in front; three letters each.
constexpr std::array<std::string_view, 2> glued_keys = {"cll", "scc"};
constexpr std::size_t glued_key_size = 3;

// A key of its own ends a longer one behind a "-": x265 before 3.1 writes
// "max-cll=0,0", which is one parameter.
bool is_glued_key(std::string_view word, std::size_t equals) {
  if (equals <= glued_key_size) return false;
  const std::string_view key = word.substr(equals - glued_key_size, glued_key_size);
  return (key == glued_keys[0] || key == glued_keys[1]) && word[equals - glued_key_size - 1] != '-';
}

// Where, inside word, a parameter glued to the one in front starts; 0 when
// none does.
std::size_t glued_start(std::string_view word) {
  if (word.size() > window_label.size() && word.ends_with(window_label)) {
    return word.size() - window_label.size();
  }
  // The glued key is the first key ("no-mcstfscc=0") or stands in front of
  // the second "=" ("format=0scc=0").
  const std::size_t first = word.find('=');
  if (first == std::string_view::npos) return 0;
  if (is_glued_key(word, first)) return first - glued_key_size;
  const std::size_t second = word.find('=', first + 1);
  if (second != std::string_view::npos && second > first + glued_key_size &&
      is_glued_key(word, second)) {
    return second - glued_key_size;
  }
  return 0;
}

}  // namespace

std::string_view entry_item(std::string_view item_bytes) {
  const std::string_view item = first_item(item_bytes);
  // Every glued form holds an "=" or the label; the short items, most of
  // them, have no room for either behind a parameter.
  if (item.size() <= glued_key_size + 2) return item;
  const std::string_view word = item.ends_with(' ') ? item.substr(0, item.size() - 1) : item;
  if (word == window_label) {
    std::size_t end = item.size();
    for (const std::string_view value : window_values) {
      const std::string_view next = first_item(item_bytes.substr(end));
      if (!next.starts_with(value)) break;
      end += next.size();
    }
    return item_bytes.substr(0, end);
  }
  const std::size_t glued = glued_start(word);
  return glued == 0 ? item : item.substr(0, glued);
}

std::size_t joined_label_size(std::string_view entry) {
  const bool joined = entry.size() > window_label.size() && entry.starts_with(window_label) &&
                      entry[window_label.size()] == ' ';
  return joined ? window_label.size() : 0;
}

std::string_view matching_key(std::string_view key) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 3> renamed = {{
      {"hdr", "hdr10"},
      {"hdr-opt", "hdr10-opt"},
      {"max-cll", "cll"},
  }};
  for (const auto& [old_key, new_key] : renamed) {
    if (key == old_key) return new_key;
  }
  return key;
}

bool same_setting(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const auto number_of = [](std::string_view value) -> std::string_view {
    if (value == "yes") return "1";
    if (value == "no") return "0";
    return value;
  };
  return number_of(a) == number_of(b);
}

}  // namespace corvalin
