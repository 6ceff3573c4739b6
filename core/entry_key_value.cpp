/*
 * Splits an entry at its first "=", otherwise treats it as a switch.
 */
#include "core/entry_key_value.hpp"

namespace corvalin {

EntryKeyValue entry_key_value(std::string_view entry) {
  if (entry.ends_with(' ')) entry.remove_suffix(1);
  const std::size_t equals = entry.find('=');
  if (equals != std::string_view::npos) {
    return {entry.substr(0, equals), entry.substr(equals + 1), false};
  }
  std::string_view key = entry;
  // The entry "no-" alone leaves an empty key.
  if (key.starts_with("no-")) key.remove_prefix(3);
  return {key, entry, true};
}

}  // namespace corvalin
