/*
 * Prepares a needle's border table in the constructor, then scans texts with an index that never
 * moves back. find writes no member, so one finder can serve many searches.
 */
#include "core/byte_search.hpp"

#include <cstring>

namespace corvalin {

ByteFinder::ByteFinder(std::string_view needle) : needle_(needle), border_(needle.size(), 0) {
  std::size_t k = 0;
  // For "abab" the table becomes 0, 0, 1, 2.
  for (std::size_t i = 1; i < needle_.size(); ++i) {
    while (k > 0 && needle_[i] != needle_[k]) k = border_[k - 1];
    if (needle_[i] == needle_[k]) ++k;
    border_[i] = k;
  }
}

std::size_t ByteFinder::find(std::string_view text, std::size_t from) const {
  const std::size_t m = needle_.size();
  const std::size_t n = text.size();
  // from is tested before n - from, which is unsigned and would wrap.
  if (m == 0 || from >= n || n - from < m) return npos;
  const char* base = text.data();
  if (m == 1) {
    const void* hit = std::memchr(base + from, needle_[0], n - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - base) : npos;
  }
  // Knuth-Morris-Pratt; while no prefix is matched, memchr jumps to the next
  // candidate first byte, which keeps ordinary text close to memchr speed.
  std::size_t j = 0;
  std::size_t i = from;
  while (i < n) {
    if (j == 0) {
      const void* hit = std::memchr(base + i, needle_[0], n - i);
      if (!hit) return npos;
      i = static_cast<std::size_t>(static_cast<const char*>(hit) - base) + 1;
      j = 1;
    } else if (base[i] == needle_[j]) {
      ++i;
      ++j;
    } else {
      // i stays, so this byte is tried again after the shorter prefix.
      j = border_[j - 1];
      continue;
    }
    if (j == m) return i - m;
  }
  return npos;
}

}  // namespace corvalin
