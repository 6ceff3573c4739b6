/*
 * Plain, slow string routines that give the expected results for parsing settings, normalising a
 * paste and exporting items. Positions count from 1, and 0 means not found. The larger functions
 * are built from find, mid, left and erase, which clip or ignore positions out of range, so
 * callers do few bounds checks of their own. A paste goes through re_parse2, whose result parse
 * can split into items; the three items_as functions then turn such items into text. No state is
 * kept between calls.
 */
#include "fuzz/reference.hpp"

namespace corvalin::reference {
namespace {

Pos length(const std::string& text) {
  return static_cast<Pos>(text.size());
}

}  // namespace

// Gives the position of the first match, so "--" in "a--" is at 2. An empty needle is never found,
// which also makes replace_all return its text unchanged for one.
Pos find(const std::string& needle, const std::string& text) {
  if (needle.empty() || text.empty() || length(needle) > length(text)) return 0;
  for (Pos p = 1; p + length(needle) - 1 <= length(text); ++p) {
    bool same = true;
    for (Pos k = 0; k < length(needle); ++k) {
      if (text[static_cast<std::size_t>(p - 1 + k)] != needle[static_cast<std::size_t>(k)]) {
        same = false;
        break;
      }
    }
    if (same) return p;
  }
  return 0;
}

std::string mid(const std::string& text, Pos start, Pos count) {
  if (text.empty() || start > length(text) || count <= 0) return {};
  // The count is applied after the start has been raised to 1, so a start below 1 does not shorten
  // the result.
  if (start < 1) start = 1;
  std::string result;
  for (Pos p = start; p <= length(text) && p < start + count; ++p) {
    result += text[static_cast<std::size_t>(p - 1)];
  }
  return result;
}

std::string left(const std::string& text, Pos count) {
  return mid(text, 1, count);
}

void erase(std::string& text, Pos start, Pos count) {
  if (text.empty() || start < 1 || start > length(text) || count <= 0) return;
  // Clips the count to what is left from start on. Unlike mid, a start below 1 changes nothing.
  const Pos removed = count < length(text) - start + 1 ? count : length(text) - start + 1;
  text = left(text, start - 1) + mid(text, start + removed, length(text));
}

std::string trim_right(const std::string& text) {
  Pos last = length(text);
  // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and be
  // trimmed as blanks.
  while (last >= 1 && static_cast<unsigned char>(text[static_cast<std::size_t>(last - 1)]) <= 32) {
    --last;
  }
  return left(text, last);
}

std::string trim(const std::string& text) {
  Pos first = 1;
  while (first <= length(text) &&
         static_cast<unsigned char>(text[static_cast<std::size_t>(first - 1)]) <= 32) {
    ++first;
  }
  if (first > length(text)) return {};
  return trim_right(mid(text, first, length(text)));
}

std::string replace_all(const std::string& text, const std::string& old_text,
                        const std::string& new_text) {
  std::string result;
  std::string rest = text;
  while (!rest.empty()) {
    const Pos p =
        find(old_text, rest);  // NOLINT(readability-suspicious-call-argument): Pos(needle, text)
    if (p == 0) {
      result += rest;
      break;
    }
    result += left(rest, p - 1) + new_text;
    // The search goes on behind the match, so inserted text is never searched and matches cannot
    // overlap: replacing " / " in " / / " changes only the first one.
    rest = mid(rest, p + length(old_text), length(rest));
  }
  return result;
}

char byte_at(const std::string& text, Pos position) {
  return position >= 1 && position <= length(text) ? text[static_cast<std::size_t>(position - 1)]
                                                   : '\0';
}

Parsed parse(std::string text) {
  const Pos p = find("options: ", text);
  // With the marker at p this removes p + 8 bytes, through the marker's last space: in "ab
  // options: x" p is 4 and 12 bytes go. Without a marker p is 0 and the first 8 bytes go, the
  // length of "start=1 ".
  erase(text, 1, length(left(text, p)) + 8);
  const std::string part = text;

  Parsed result;
  // The first space closes the last item, and the lone 0x80 behind it ends the loop. For "a b" the
  // pieces are "a ", "b " and then the end piece. The same piece within the text ends the list
  // early.
  std::string work = part + std::string(" \x80  ", 4);
  for (;;) {
    const std::string piece = left(work, find(" ", work));
    if (piece == std::string("\x80 ", 2)) break;
    result.items.push_back(piece);
    erase(work, 1, length(piece));
  }

  std::string before_zero;
  for (char c : part) {
    // Only the display stops at a byte 0; the items were cut from the whole part.
    if (c == '\0') break;
    before_zero += c;
  }
  result.display = trim_right(before_zero) + " ";
  return result;
}

std::string squeeze_spaces(std::string text) {
  Pos i = 1;
  while (i <= length(text)) {
    if (byte_at(text, i) == ' ' && byte_at(text, i + 1) == ' ') {
      // The position stays put after an erase, so a run of any length shrinks to its last space
      // before the loop moves on.
      erase(text, i, 1);
    } else {
      ++i;
    }
  }
  return text;
}

std::string re_parse2(std::string text) {
  text = trim(text);
  text = "start=1 " + text;
  // Has to come before the squeeze, which turns the three spaces into one: "a / b" becomes "a b".
  text = replace_all(text, " / ", "   ");
  text = squeeze_spaces(text);
  if (find("--", text) > 0) {
    // The colon marks the spaces that separate options, so that the next step turns only the
    // others into "=". "--a 1 --b 2" goes through "start=1:--a 1:--b 2" and "start=1:--a=1:--b=2"
    // to "start=1 a=1 b=2".
    text = replace_all(text, " --", ":--");
    text = replace_all(text, " ", "=");
    text = replace_all(text, ":--", " ");
  }
  return text;
}

std::string items_as_text(const std::vector<std::string>& entries) {
  std::string result;
  for (const std::string& entry : entries) result += entry + "\r\n";
  return result;
}

namespace {

struct Row {
  std::string name;
  std::string value;
};

// The name and value table of the exports; as_excel picks the column.
Row split(std::string item, bool as_excel) {
  // Makes sure that s is at least 1. For an item whose only space is at its end, the count given
  // to mid below reaches past the end, so the value keeps that space: "crf=23 " gives "crf" and
  // "23 ".
  if (find(" ", item) == 0) item += " ";
  const Pos e = find("=", item);
  const Pos s = find(" ", item);
  if (e == 0) return {left(item, s - 1), as_excel ? " " : ""};
  return {left(item, e - 1), mid(item, e + 1, as_excel ? s : s - 1)};
}

// Whether the text, spaces at its end taken off, is a number: an optional
// sign, then digits with at most one point among them (at least one digit),
// then optionally E or e, an optional sign and at least one digit.
bool is_number(std::string text) {
  while (byte_at(text, length(text)) == ' ') text = left(text, length(text) - 1);
  if (byte_at(text, 1) == '+' || byte_at(text, 1) == '-') erase(text, 1, 1);
  Pos e = find("e", text);
  if (e == 0) e = find("E", text);
  const std::string mantissa = e == 0 ? text : left(text, e - 1);
  std::string exponent = e == 0 ? "" : mid(text, e + 1, length(text));
  Pos digits = 0;
  Pos points = 0;
  for (Pos p = 1; p <= length(mantissa); ++p) {
    const char c = byte_at(mantissa, p);
    if (c == '.') {
      ++points;
    } else if (c >= '0' && c <= '9') {
      ++digits;
    } else {
      return false;
    }
  }
  // A point may stand first or last, so ".5" and "5." pass and "." alone does not. In "+.5e-3" the
  // sign has gone already, ".5" is checked here and "3" below.
  if (digits == 0 || points > 1) return false;
  if (e == 0) return true;
  if (byte_at(exponent, 1) == '+' || byte_at(exponent, 1) == '-') erase(exponent, 1, 1);
  if (exponent.empty()) return false;
  for (Pos p = 1; p <= length(exponent); ++p) {
    if (byte_at(exponent, p) < '0' || byte_at(exponent, p) > '9') return false;
  }
  return true;
}

}  // namespace

// A spreadsheet cell as written: each piece up to and with a TAB, CR or LF is
// a cell of its own; one that starts with = @ TAB CR or an apostrophe gets an
// apostrophe in front, and so does one that starts with + or - unless its
// text before the break is a number or the sign alone with spaces behind it.
std::string guarded(std::string cell) {
  std::string result;
  while (!cell.empty()) {
    // Starting at 1 makes each piece at least one byte long, so the outer loop always gets shorter
    // and ends.
    Pos end = 1;
    while (end < length(cell) && byte_at(cell, end) != '\t' && byte_at(cell, end) != '\r' &&
           byte_at(cell, end) != '\n') {
      ++end;
    }
    const std::string piece = left(cell, end);
    erase(cell, 1, end);
    const char first = byte_at(piece, 1);
    std::string text = piece;
    const char last = byte_at(text, length(text));
    if (last == '\t' || last == '\r' || last == '\n') text = left(text, length(text) - 1);
    bool guard = first == '=' || first == '@' || first == '\t' || first == '\r' || first == '\'';
    if (first == '+' || first == '-') {
      std::string rest = mid(text, 2, length(text));
      while (byte_at(rest, 1) == ' ') erase(rest, 1, 1);
      // "-5 " and "-  " stay as they are, while "-a" and "- 5" get the apostrophe: the space
      // behind the sign makes the latter no number.
      guard = !rest.empty() && !is_number(text);
    }
    if (guard) result += "'";
    result += piece;
  }
  return result;
}

std::string items_as_excel(const std::vector<std::string>& entries) {
  std::string result;
  for (const std::string& entry : entries) {
    const Row row = split(entry, true);
    // Name and value are guarded before the TAB and CR are added, so these separators are not
    // taken for part of a cell.
    result += guarded(row.name) + "\t" + guarded(row.value) + "\r";
  }
  return result;
}

// A piece per word of an entry, each word through its space.
std::string items_as_param(const std::vector<std::string>& entries) {
  std::string result;
  for (const std::string& entry : entries) {
    std::string rest = entry;
    // Runs at least once, so an empty entry still gives a piece. "a=1 b " is cut into "a=1 " and
    // "b " and gives "--a 1 --b ", the spaces between pieces coming from the words themselves.
    do {
      const Pos s = find(" ", rest);
      const std::string word = s == 0 ? rest : left(rest, s);
      rest = s == 0 ? "" : mid(rest, s + 1, length(rest));
      const Row row = split(word, false);
      result += "--" + row.name + " " + row.value;
    } while (!rest.empty());
  }
  return result;
}

}  // namespace corvalin::reference
