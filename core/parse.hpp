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
  // All items' bytes, one behind the other. Valid as operator[]'s views.
  [[nodiscard]] std::string_view bytes() const { return bytes_; }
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

// Where parse() finds its results inside a settings text, as offsets into it,
// for a caller that walks the items once instead of keeping a list of them
// (corvalin-cli printing a paste of gigabytes). The display text is
// text[part, shown_end) plus " "; the items are text[part, items_end), plus
// one " " when space_appended, cut behind every space (see first_item).
struct SettingsLayout {
  std::size_t part = 0;
  std::size_t shown_end = 0;
  std::size_t items_end = 0;
  bool space_appended = true;
};
[[nodiscard]] SettingsLayout settings_layout(std::string_view settings_text);

// The first item of item bytes: through the first space, or all of them
// when they hold none. first_item("a=1 b=2 ") == "a=1 ".
[[nodiscard]] constexpr std::string_view first_item(std::string_view item_bytes) {
  // Items are mostly a few bytes long: a plain loop finds their space sooner
  // than a call to memchr, which takes over for long ones.
  constexpr std::size_t short_item = 16;
  std::size_t space = 0;
  while (space < item_bytes.size() && space < short_item && item_bytes[space] != ' ') ++space;
  if (space == short_item) space = item_bytes.find(' ', space);
  return item_bytes.substr(0, space == std::string_view::npos ? space : space + 1);
}

namespace detail {
[[nodiscard]] ParsedSettings parse_owned(std::string&& settings_text);
}  // namespace detail

// The same for a text the caller gives up (parse(re_parse2(pasted))): its
// buffer becomes the items' bytes, which saves a copy as large as the text.
// A template so that it takes only a std::string rvalue, never a literal.
template <typename Text>
requires std::same_as<Text, std::string>
[[nodiscard]] ParsedSettings parse(Text&& settings_text) {
  // NOLINTNEXTLINE(bugprone-move-forwarding-reference): Text is never an lvalue reference
  return detail::parse_owned(std::move(settings_text));
}

}  // namespace corvalin
