/*
 * Turns bytes into text that stays on one line, and back. needs_escape and append_escaped share
 * one test of which bytes pass unchanged, so they cannot disagree. unescaped is the strict
 * inverse: it refuses spellings that append_escaped would not write, so two different texts never
 * give the same bytes.
 */
#include "core/line_escape.hpp"

#include <algorithm>

namespace corvalin {
namespace {

// Takes an unsigned char because a signed one would put 0x80-0xFF below 0x20 and have them
// escaped.
constexpr bool plain(unsigned char byte) {
  return byte >= 0x20 && byte != '\\';
}

constexpr char upper_hex[] = "0123456789ABCDEF";

// Lower-case digits give -1 as well, since upper_hex never writes them.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool needs_escape(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return !plain(static_cast<unsigned char>(c)); });
}

void append_escaped(std::string& out, std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    // Runs of plain bytes go out whole.
    std::size_t run = at;
    while (run < bytes.size() && plain(static_cast<unsigned char>(bytes[run]))) ++run;
    out.append(bytes.substr(at, run - at));
    if (run == bytes.size()) return;
    const auto byte = static_cast<unsigned char>(bytes[run]);
    switch (byte) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\x";
        // Byte 0x1B gives 1 and B.
        out.push_back(upper_hex[byte >> 4]);
        out.push_back(upper_hex[byte & 0xF]);
        break;
    }
    at = run + 1;
  }
}

std::string escaped(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  append_escaped(out, bytes);
  return out;
}

std::optional<std::string> unescaped(std::string_view text) {
  std::string out;
  // Enough for the result, as an escape is always longer than its byte.
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20) return std::nullopt;
    if (byte != '\\') {
      out.push_back(text[at]);
      continue;
    }
    if (++at == text.size()) return std::nullopt;
    switch (text[at]) {
      case '\\':
        out.push_back('\\');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 'x': {
        // at stands on the x, which counts as one of the three bytes needed.
        if (text.size() - at < 3) return std::nullopt;
        const int high = hex_value(text[at + 1]);
        const int low = hex_value(text[at + 2]);
        // A bad digit has to be tested by itself: 1 followed by g gives 1 * 16 - 1 = 15, which
        // would pass the range test below.
        const int value = high * 16 + low;
        // Only the bytes that escaping writes as \xHH: a text that spells
        // another byte this way was not made by append_escaped.
        if (high < 0 || low < 0 || value >= 0x20 || value == '\n' || value == '\r' ||
            value == '\t') {
          return std::nullopt;
        }
        out.push_back(static_cast<char>(value));
        at += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

}  // namespace corvalin
