// The sorted order of the right pane's entries, shared by the window's sorted
// list and `corvalin-cli --sort` so that both show the same order.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvalin {

// a goes in front of b: bytes compared one by one with ASCII A-Z folded to
// a-z and every other byte by its value; a proper prefix goes first.
[[nodiscard]] bool entry_less(std::string_view a, std::string_view b);

// The one sort of entries. Each place names an entry (entry_at(place) is its
// text) and the places stand in ascending order, which is the entries' own
// order; afterwards they stand in entry_less order, entries that compare equal
// in their own order. An unstable sort made stable by the places themselves:
// it needs no buffer beside them, so a list of millions costs only its places.
template <typename Place, typename EntryAt>
void sort_places(std::span<Place> places, EntryAt entry_at) {
  std::sort(places.begin(), places.end(), [&](Place a, Place b) {
    const std::string_view entry_a = entry_at(a);
    const std::string_view entry_b = entry_at(b);
    if (entry_less(entry_a, entry_b)) return true;
    if (entry_less(entry_b, entry_a)) return false;
    return a < b;
  });
}

// Stable: entries that compare equal keep their order.
void sort_entries(std::vector<std::string_view>& entries);

}  // namespace corvalin
