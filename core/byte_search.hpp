// Exact byte search that stays linear in the searched text for every needle.
//
// std::string_view::find and memmem may take O(n * m) on inputs such as
// "aaaa...ab" searched in "aaaa...a"; a pasted text can be any size, so the
// core uses this instead wherever the needle is not a single byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvalin {

class ByteFinder {
 public:
  static constexpr std::size_t npos = std::string_view::npos;

  // Copies the needle; the finder does not refer to the caller's buffer.
  explicit ByteFinder(std::string_view needle);

  // Index of the leftmost occurrence that starts at or after `from`, npos when
  // there is none or the needle is empty. Cost: O(text.size() - from + needle.size()).
  [[nodiscard]] std::size_t find(std::string_view text, std::size_t from = 0) const;

  [[nodiscard]] std::size_t size() const { return needle_.size(); }

 private:
  std::string needle_;
  // border_[k]: length of the longest proper border of needle_[0..k].
  std::vector<std::size_t> border_;
};

}  // namespace corvalin
