#include "fuzz/parse_properties.hpp"

#include <algorithm>
#include <string>

#include "fuzz/fuzz_check.hpp"
#include "fuzz/reference.hpp"

namespace corvalin::fuzz {
namespace {

std::string_view parameter_part(std::string_view text) {
  const std::size_t marker = text.find("options: ");
  const std::size_t cut = marker == std::string_view::npos ? 8 : marker + 9;
  return text.substr(std::min(cut, text.size()));
}

}  // namespace

ParsedSettings checked_parse(std::string_view settings_text) {
  ParsedSettings parsed = parse(settings_text);
  const std::string_view part = parameter_part(settings_text);

  const std::string& display = parsed.display;
  FUZZ_CHECK(!display.empty());
  FUZZ_CHECK(display.back() == ' ');
  FUZZ_CHECK(display.find('\0') == std::string::npos);
  FUZZ_CHECK(display.size() <= part.size() + 1);
  // What is left of the part in front of its first byte 0 starts with the
  // display's bytes (less the appended space), and nothing but bytes 0..32 follow.
  const std::string_view shown(display.data(), display.size() - 1);
  const std::string_view before_zero = part.substr(0, part.find('\0'));
  FUZZ_CHECK(before_zero.substr(0, shown.size()) == shown);
  FUZZ_CHECK(shown.empty() || static_cast<unsigned char>(shown.back()) > 32);
  FUZZ_CHECK(std::all_of(before_zero.begin() + static_cast<std::ptrdiff_t>(shown.size()),
                         before_zero.end(),
                         [](char c) { return static_cast<unsigned char>(c) <= 32; }));

  // Every item ends in its only space, and the items joined are a prefix of
  // the part plus " ".
  const std::string whole = std::string(part) + " ";
  std::size_t joined = 0;
  for (std::size_t i = 0; i < parsed.items.size(); ++i) {
    const std::string_view item = parsed.items[i];
    FUZZ_CHECK(!item.empty());
    FUZZ_CHECK(item.find(' ') == item.size() - 1);
    FUZZ_CHECK(whole.compare(joined, item.size(), item) == 0);
    joined += item.size();
  }

  // k spaces give k + 1 items, unless the next piece is a lone 0x80.
  const auto spaces = static_cast<std::size_t>(std::count(part.begin(), part.end(), ' '));
  if (parsed.items.size() != spaces + 1) {
    FUZZ_CHECK(parsed.items.size() < spaces + 1);
    FUZZ_CHECK(whole.compare(joined, 2, "\x80 ") == 0);
  }

  const auto views = parsed.items.views();
  const auto strings = parsed.items.strings();
  FUZZ_CHECK(views.size() == parsed.items.size() && strings.size() == parsed.items.size());
  for (std::size_t i = 0; i < views.size(); ++i) {
    FUZZ_CHECK(views[i] == parsed.items[i] && strings[i] == parsed.items[i]);
  }

  // Taking the text over gives the same result as reading it.
  const ParsedSettings taken = parse(std::string(settings_text));
  FUZZ_CHECK(taken.display == display);
  FUZZ_CHECK(taken.items.size() == parsed.items.size());
  for (std::size_t i = 0; i < taken.items.size(); ++i)
    FUZZ_CHECK(taken.items[i] == parsed.items[i]);

  if (settings_text.size() <= reference_limit) {
    const reference::Parsed expected = reference::parse(std::string(settings_text));
    FUZZ_CHECK(display == expected.display);
    FUZZ_CHECK(strings == expected.items);
  }
  return parsed;
}

}  // namespace corvalin::fuzz
