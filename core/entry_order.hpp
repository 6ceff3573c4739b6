// The sorted order of the right pane's entries, shared by the window's sorted
// list and `corvalin-cli --sort` so that both show the same order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvalin {

// a goes in front of b: bytes compared one by one with ASCII A-Z folded to
// a-z and every other byte by its value; a proper prefix goes first.
[[nodiscard]] bool entry_less(std::string_view a, std::string_view b);

// Stable: entries that compare equal keep their order.
void sort_entries(std::vector<std::string_view>& entries);

}  // namespace corvalin
