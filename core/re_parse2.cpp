#include "core/re_parse2.hpp"

#include <algorithm>

#include "core/text_ops.hpp"

namespace corvalin {

std::string squeeze_spaces(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') continue;
    result.push_back(text[i]);
  }
  return result;
}

std::string re_parse2(std::string_view pasted) {
  std::string text(paste_prefix);
  text.append(text_trim(pasted));
  text = squeeze_spaces(text_replace_all(text, " / ", "   "));
  if (text_find("--", text) > 0) {
    text = text_replace_all(text, " --", ":--");
    std::replace(text.begin(), text.end(), ' ', '=');
    text = text_replace_all(text, ":--", " ");
  }
  return text;
}

}  // namespace corvalin
