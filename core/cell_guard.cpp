/*
 * Decides whether a cell needs an apostrophe in front and writes cells with it. needs_guard judges
 * a cell by its first byte, and for a sign also by whether the rest is a plain number.
 * write_guarded applies that test to each part of a cell that TAB, CR or LF divides, and
 * append_guarded gives it the room that guarded_size_bound works out. append_escaped_cell escapes
 * first and then guards the result as one cell.
 */
#include "core/cell_guard.hpp"

#include <cstring>

#include "core/line_escape.hpp"

namespace corvalin {
namespace {

constexpr std::string_view breaks = "\t\r\n";

bool digit(char c) {
  return c >= '0' && c <= '9';
}

// A sign, digits with an optional fraction (or a fraction alone), an optional
// exponent, and spaces behind: what a spreadsheet reads as a number.
bool whole_number(std::string_view cell) {
  std::size_t at = 0;
  const auto digits = [&] {
    const std::size_t from = at;
    while (at < cell.size() && digit(cell[at])) ++at;
    return at > from;
  };
  if (at < cell.size() && (cell[at] == '+' || cell[at] == '-')) ++at;
  bool mantissa = digits();
  if (at < cell.size() && cell[at] == '.') {
    ++at;
    // digits() has to stand first: it moves at past the fraction even when mantissa is already
    // true. The other way round, "1.5" would stop in front of the 5 and not count as a number.
    mantissa = digits() || mantissa;
  }
  if (!mantissa) return false;
  if (at < cell.size() && (cell[at] == 'e' || cell[at] == 'E')) {
    ++at;
    if (at < cell.size() && (cell[at] == '+' || cell[at] == '-')) ++at;
    if (!digits()) return false;
  }
  while (at < cell.size() && cell[at] == ' ') ++at;
  return at == cell.size();
}

}  // namespace

bool needs_guard(std::string_view cell) {
  if (cell.empty()) return false;
  switch (cell.front()) {
    case '=':
    case '@':
    case '\t':
    case '\r':
    case '\'':
      return true;
    case '+':
    case '-': {
      const std::string_view part = cell.substr(0, cell.find_first_of(breaks));
      // A sign alone ("-", a paste's name; spaces behind it or not) has
      // nothing to evaluate.
      return part.find_last_not_of(' ') != 0 && !whole_number(part);
    }
    default:
      return false;
  }
}

char* write_guarded(char* out, std::string_view cell) {
  for (;;) {
    if (needs_guard(cell)) *out++ = '\'';
    const std::size_t end = cell.find_first_of(breaks);
    // The break byte goes out with the part it ends, so the next round tests the byte behind it as
    // the start of a new cell.
    const std::size_t part = end == std::string_view::npos ? cell.size() : end + 1;
    std::memcpy(out, cell.data(), part);
    out += part;
    if (end == std::string_view::npos) return out;
    cell.remove_prefix(part);
  }
}

std::size_t guarded_size_bound(std::string_view cell) {
  // n breaks make n + 1 parts, each with at most one apostrophe. "1\t=2" has 4 bytes and 2 parts,
  // so the bound is 6; 5 are written.
  std::size_t parts = 1;
  for (const char c : cell) parts += c == '\t' || c == '\r' || c == '\n' ? 1 : 0;
  return cell.size() + parts;
}

void append_guarded(std::string& out, std::string_view cell) {
  const std::size_t start = out.size();
  out.resize(start + guarded_size_bound(cell));
  out.resize(static_cast<std::size_t>(write_guarded(out.data() + start, cell) - out.data()));
}

void append_escaped_cell(std::string& out, std::string_view bytes) {
  const std::size_t start = out.size();
  append_escaped(out, bytes);
  if (needs_guard(std::string_view(out).substr(start))) out.insert(start, 1, '\'');
}

std::string_view unguarded(std::string_view cell) {
  if (cell.starts_with('\'')) cell.remove_prefix(1);
  return cell;
}

}  // namespace corvalin
