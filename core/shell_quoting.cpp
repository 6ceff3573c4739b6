#include "core/shell_quoting.hpp"

#include <algorithm>

namespace corvalin {
namespace {

bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

bool plain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == ',' || c == ':' || c == '=' || c == '/' || c == '+' ||
         c == '@' || c == '%';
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

// Quoted runs of ordinary bytes and $'...' runs of control bytes, side by
// side; a quote inside a quoted run closes it, escapes itself and reopens.
std::string quoted(std::string_view bytes) {
  std::string out = "'";
  bool in_quotes = true;
  for (const char c : bytes) {
    if (is_control(c)) {
      if (in_quotes) out += "'$'";
      in_quotes = false;
      append_escaped(out, c);
      continue;
    }
    if (!in_quotes) out += "''";
    in_quotes = true;
    if (c == '\'') {
      out += "'\\''";
    } else {
      out.push_back(c);
    }
  }
  out.push_back('\'');
  return out;
}

}  // namespace

std::string quote_path(std::string_view path) {
  if (std::none_of(path.begin(), path.end(), is_control)) return std::string(path);
  return quoted(path);
}

std::string shell_word(std::string_view argument) {
  if (!argument.empty() && std::all_of(argument.begin(), argument.end(), plain)) {
    return std::string(argument);
  }
  return quoted(argument);
}

std::string shell_join(std::span<const std::string> arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    line += shell_word(argument);
  }
  return line;
}

}  // namespace corvalin
