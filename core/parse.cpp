#include "core/parse.hpp"

#include <algorithm>
#include <cstring>

#include "core/text_ops.hpp"

namespace corvalin {

std::vector<std::string_view> ParameterItems::views() const {
  std::vector<std::string_view> out;
  out.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) out.push_back((*this)[i]);
  return out;
}

std::vector<std::string> ParameterItems::strings() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
  return out;
}

ParsedSettings parse(std::string_view settings_text) {
  const TextPos marker = text_find(options_marker, settings_text);
  const std::size_t cut =
      std::min(settings_text.size(), static_cast<std::size_t>(marker) + cut_without_marker);
  const std::string_view part = settings_text.substr(cut);

  ParsedSettings result;
  const std::string_view before_zero = part.substr(0, part.find('\0'));
  result.display.reserve(before_zero.size() + 1);
  result.display.append(text_trim_right(before_zero));
  result.display.push_back(' ');

  // Every item is a piece of the part followed by the space behind it; one
  // space appended to the part gives the last piece its own, so the items are
  // the prefix of `bytes` up to the end of the last one kept.
  std::string bytes;
  bytes.reserve(part.size() + 1);
  bytes.append(part);
  bytes.push_back(' ');
  std::vector<std::size_t> ends;
  const char* base = bytes.data();
  std::size_t begin = 0;
  while (begin < bytes.size()) {
    const auto* space =
        static_cast<const char*>(std::memchr(base + begin, ' ', bytes.size() - begin));
    const std::size_t end = static_cast<std::size_t>(space - base);
    if (end - begin == 1 && bytes[begin] == '\x80') break;
    ends.push_back(end + 1);
    begin = end + 1;
  }
  bytes.resize(ends.empty() ? 0 : ends.back());
  result.items = ParameterItems(std::move(bytes), std::move(ends));
  return result;
}

}  // namespace corvalin
