/*
 * Orders entries by their bytes with ASCII case folded, and sorts a list of views through their
 * indices, rebuilding the list once the order is known.
 */
#include "core/entry_order.hpp"

#include <cstddef>

namespace corvalin {
namespace {

unsigned char folded(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

}  // namespace

bool entry_less(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char x = folded(a[i]);
    const unsigned char y = folded(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

void sort_entries(std::vector<std::string_view>& entries) {
  // The index tells equal texts apart: "Ref" at 0 and "ref" at 1 fold alike, so 0 stays in front.
  std::vector<std::size_t> places(entries.size());
  for (std::size_t i = 0; i < places.size(); ++i) places[i] = i;
  sort_places(std::span(places), [&](std::size_t i) { return entries[i]; });
  std::vector<std::string_view> sorted;
  sorted.reserve(entries.size());
  for (const std::size_t i : places) sorted.push_back(entries[i]);
  entries = std::move(sorted);
}

}  // namespace corvalin
