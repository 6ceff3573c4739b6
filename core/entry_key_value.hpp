// The name and value of one parameter entry, as x264 and x265 write them.
#pragma once

#include <string_view>

namespace corvalin {

struct EntryKeyValue {
  std::string_view key;
  // Behind the first "=" for "key=value"; the whole entry for a switch, so
  // that "no-sao" and "sao" are two values of the key "sao".
  std::string_view value;
  bool is_switch = false;
};

// One trailing space (as the pane entries have it) is not part of the entry.
// "ref=3 " -> {"ref", "3"}; "no-sao" -> {"sao", "no-sao", switch};
// "wpp" -> {"wpp", "wpp", switch}; "=5" -> {"", "5"}. The views refer to entry.
[[nodiscard]] EntryKeyValue entry_key_value(std::string_view entry);

}  // namespace corvalin
