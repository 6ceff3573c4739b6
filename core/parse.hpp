// The settings splitter: a settings text becomes the display text of the left
// pane and the parameter items of the right pane.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvalin {

inline constexpr std::string_view options_marker = "options: ";
// Bytes cut from the front of a text without options_marker; re_parse2's
// paste_prefix is held to this length.
inline constexpr std::size_t cut_without_marker = 8;

// The ordered parameter items: each a run of bytes without a space (possibly
// empty, any byte but the space) followed by exactly one space. The items are
// consecutive slices of one buffer, so a list of millions costs one allocation
// for the bytes and one offset per item.
class ParameterItems {
 public:
  ParameterItems() = default;
  ParameterItems(std::string bytes, std::vector<std::size_t> ends)
      : bytes_(std::move(bytes)), ends_(std::move(ends)) {}

  [[nodiscard]] std::size_t size() const { return ends_.size(); }
  [[nodiscard]] bool empty() const { return ends_.empty(); }
  // The view is valid while this list lives and is not moved from.
  [[nodiscard]] std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_).substr(begin, ends_[i] - begin);
  }
  [[nodiscard]] std::vector<std::string_view> views() const;
  [[nodiscard]] std::vector<std::string> strings() const;

 private:
  std::string bytes_;
  std::vector<std::size_t> ends_;
};

struct ParsedSettings {
  // The parameter part up to its first byte 0, without trailing bytes 0..32,
  // plus one space: never empty, never holds byte 0.
  std::string display;
  ParameterItems items;
};

// Parameter part: the text behind the first options_marker, or behind the first
// 8 bytes when there is none. Items: that part cut at every space into pieces
// (empty pieces included), each piece plus " ", until a piece that is the lone
// byte 0x80. parse("x options: a=1 b=2") gives display "a=1 b=2 " and items
// "a=1 ", "b=2 ". Accepts every text; linear in its size.
[[nodiscard]] ParsedSettings parse(std::string_view settings_text);

namespace detail {
[[nodiscard]] ParsedSettings parse_owned(std::string&& settings_text);
}  // namespace detail

// The same for a text the caller gives up (parse(re_parse2(pasted))): its
// buffer becomes the items' bytes, which saves a copy as large as the text.
// A template so that it takes only a std::string rvalue, never a literal.
template <typename Text>
requires std::same_as<Text, std::string>
[[nodiscard]] ParsedSettings parse(Text&& settings_text) {
  return detail::parse_owned(std::move(settings_text));
}

}  // namespace corvalin
