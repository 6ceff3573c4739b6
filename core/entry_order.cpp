/*
 * Compares entries byte by byte with ASCII case folded; sort_entries relies on that order, so
 * "Ref" and "ref" stay as given.
 */
#include "core/entry_order.hpp"

#include <algorithm>

namespace corvalin {
namespace {

unsigned char folded(char c) {
  // Where char is signed, bytes from 0x80 up would otherwise compare below ASCII.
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
  std::stable_sort(entries.begin(), entries.end(), entry_less);
}

}  // namespace corvalin
