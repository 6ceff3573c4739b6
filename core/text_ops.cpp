/*
 * Implements 1-based text operations over 0-based standard strings, converting positions at the
 * edge of each function. Sizes are turned into signed TextPos values, so zero and negative
 * positions can be compared and clamped without wrapping. Functions that return a string_view copy
 * nothing: the result points into the caller's bytes and is valid only as long as they are.
 */
#include "core/text_ops.hpp"

#include <algorithm>

#include "core/byte_search.hpp"

namespace corvalin {
namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
// blank.
bool is_blank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

TextPos size_of(std::string_view text) {
  return static_cast<TextPos>(text.size());
}

}  // namespace

TextPos text_find(std::string_view needle, std::string_view text) {
  if (needle.size() == 1) {
    const std::size_t at = text.find(needle[0]);
    return at == std::string_view::npos ? 0 : static_cast<TextPos>(at) + 1;
  }
  const std::size_t at = ByteFinder(needle).find(text);
  return at == ByteFinder::npos ? 0 : static_cast<TextPos>(at) + 1;
}

std::string_view text_mid(std::string_view text, TextPos start, TextPos count) {
  if (text.empty() || count <= 0 || start > size_of(text)) return {};
  if (start < 1) start = 1;
  // At least 1, since start is now between 1 and the size. For "abcde", start 4 and count 9 this
  // is 2, and the result is "de". Comparing count with it avoids computing start + count, which
  // could overflow.
  const TextPos available = size_of(text) - start + 1;
  return text.substr(static_cast<std::size_t>(start - 1),
                     static_cast<std::size_t>(std::min(count, available)));
}

std::string_view text_left(std::string_view text, TextPos count) {
  return text_mid(text, 1, count);
}

void text_delete(std::string& text, TextPos start, TextPos count) {
  // Unlike text_mid, a start below 1 is not moved to 1: a position of 0 from a failed text_find
  // deletes nothing.
  if (text.empty() || start < 1 || start > size_of(text) || count <= 0) return;
  const TextPos removable = std::min(count, size_of(text) - start + 1);
  text.erase(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(removable));
}

std::string_view text_trim_right(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && is_blank(text[end - 1])) --end;
  return text.substr(0, end);
}

std::string_view text_trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && is_blank(text[begin])) ++begin;
  // For text that is all blank, begin equals the size, and substr there gives an empty view.
  return text_trim_right(text.substr(begin));
}

std::string text_replace_all(std::string_view text, std::string_view old_text,
                             std::string_view new_text) {
  const ByteFinder finder(old_text);
  std::string result;
  result.reserve(text.size());
  std::size_t rest = 0;
  // rest is the first byte not yet copied. Replacing "X" in "aXbX" hits at 1 and 3, moving rest to
  // 2 and then 4. An empty old_text depends on the finder giving npos, because a hit of length
  // zero would leave rest in place and repeat forever.
  for (std::size_t at; (at = finder.find(text, rest)) != ByteFinder::npos;
       rest = at + old_text.size()) {
    result.append(text.substr(rest, at - rest));
    result.append(new_text);
  }
  result.append(text.substr(std::min(rest, text.size())));
  return result;
}

char text_byte_at(std::string_view text, TextPos position) {
  if (position < 1 || position > size_of(text)) return '\0';
  return text[static_cast<std::size_t>(position - 1)];
}

std::string_view file_name_part(std::string_view path) {
  // "C:a.265" gives "a.265", and a path that ends in a separator gives an empty name.
  const std::size_t last = path.find_last_of("\\:");
  return last == std::string_view::npos ? path : path.substr(last + 1);
}

std::string lines_to_text(std::span<const std::string_view> lines) {
  std::size_t total = 0;
  // The 2 is for CR LF; summing first lets the result be allocated once.
  for (std::string_view line : lines) total += line.size() + 2;
  std::string result;
  result.reserve(total);
  for (std::string_view line : lines) {
    result.append(line);
    result.append("\r\n");
  }
  return result;
}

}  // namespace corvalin
