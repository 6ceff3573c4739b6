#include "core/path_quoting.hpp"

#include <algorithm>

namespace corvalin {
namespace {

bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// Inside $'...': the C escapes a shell knows by letter, three octal digits
// for the other control bytes.
void append_escaped(std::string& out, char c) {
  static constexpr std::string_view letters = "abtnvfr";
  const auto byte = static_cast<unsigned char>(c);
  out.push_back('\\');
  if (byte >= '\a' && byte <= '\r') {
    out.push_back(letters[byte - '\a']);
    return;
  }
  out.push_back(static_cast<char>('0' + (byte >> 6)));
  out.push_back(static_cast<char>('0' + (byte >> 3 & 7)));
  out.push_back(static_cast<char>('0' + (byte & 7)));
}

}  // namespace

std::string quote_path(std::string_view path) {
  if (std::none_of(path.begin(), path.end(), is_control)) return std::string(path);
  // Quoted runs of ordinary bytes and $'...' runs of control bytes, side by
  // side; a quote inside a quoted run closes it, escapes itself and reopens.
  std::string out = "'";
  bool quoted = true;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (is_control(c)) {
      if (quoted) out += "'$'";
      quoted = false;
      append_escaped(out, c);
      continue;
    }
    if (!quoted) out += "''";
    quoted = true;
    if (c == '\'') {
      out += "'\\''";
    } else {
      out.push_back(c);
    }
  }
  out.push_back('\'');
  return out;
}

}  // namespace corvalin
