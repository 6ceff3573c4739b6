#include "core/entry_lines.hpp"

#include "core/cell_guard.hpp"
#include "core/line_escape.hpp"
#include "core/re_parse2.hpp"
#include "core/stop_check.hpp"
#include "core/version_forms.hpp"

namespace corvalin {
namespace {

enum class Kind { unknown, excel, plain };

// Calls visit for every line that is neither empty nor a lone space, with
// whether a line end follows it, until it answers false. Lines end at LF,
// CR LF or CR. Looks at `stop` every stop_check_bytes of the text.
template <typename Visit>
bool each_line(std::string_view text, const std::atomic<bool>* stop, Visit visit) {
  std::size_t checked = 0;  // where `stop` was last looked at
  const auto check = [&](std::size_t at) {
    if (at - checked < stop_check_bytes) return;
    throw_if_stopped(stop);
    checked = at;
  };
  for (std::size_t at = 0; at < text.size();) {
    check(at);
    std::size_t end = at;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') check(++end);
    const std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line != " " && !visit(line, end < text.size())) return false;
    at = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  return true;
}

std::string_view without_trailing_space(std::string_view line) {
  if (line.ends_with(' ')) line.remove_suffix(1);
  return line;
}

// Whether the bytes are one entry as parse and the entry cutter read them:
// no space, or the spaces of one joined x265 entry; and no option.
bool one_entry(std::string_view entry) {
  if (entry.starts_with("--")) return false;
  if (entry.find(' ') == std::string_view::npos) return true;
  const std::string item = std::string(entry) + ' ';
  return entry_item(item).size() == item.size();
}

// The entry of an excel row, unguarded, into out: name, then "=" and the
// value unless it is empty (a switch's one space).
void append_excel_entry(std::string& out, std::string_view line) {
  const std::size_t tab = line.find('\t');
  out += unguarded(line.substr(0, tab));
  const std::string_view value = without_trailing_space(line.substr(tab + 1));
  if (!value.empty()) {
    out.push_back('=');
    out += unguarded(value);
  }
}

bool excel_row(std::string_view line) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos) {
    return false;
  }
  std::string entry;
  append_excel_entry(entry, line);
  return one_entry(entry);
}

// Whether an entry that x265 glued to the one in front (which then has no
// space behind it) follows it: the entry cutter, given the two without a
// space between them, cuts them where the lines do.
bool glued(std::string_view front, std::string_view line) {
  if (front.empty()) return false;
  std::string item = std::string(front) + std::string(without_trailing_space(line)) + ' ';
  return entry_item(item).size() == front.size();
}

// Whether the text holds a line end, looked for in pieces of stop_check_bytes.
bool holds_line_end(std::string_view text, const std::atomic<bool>* stop) {
  for (std::size_t from = 0; from < text.size(); from += stop_check_bytes) {
    throw_if_stopped(stop);
    if (text.substr(from, stop_check_bytes).find_first_of("\r\n") != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> entry_lines_settings(std::string_view pasted) {
  return entry_lines_settings(pasted, nullptr);
}

std::optional<std::string> entry_lines_settings(std::string_view pasted,
                                                const std::atomic<bool>* stop) {
  if (!holds_line_end(pasted, stop)) return std::nullopt;

  Kind kind = Kind::unknown;
  std::size_t count = 0;
  bool ended = false;  // the first line, by a line end
  bool unescapes = true;
  const bool shape = each_line(pasted, stop, [&](std::string_view line, bool line_end) {
    if (count == 0) ended = line_end;
    if (kind == Kind::unknown) {
      kind = line.find('\t') != std::string_view::npos ? Kind::excel : Kind::plain;
    }
    ++count;
    if (kind == Kind::excel) return excel_row(line);
    if (line.find('\t') != std::string_view::npos) return false;
    const std::string_view entry = without_trailing_space(line);
    if (!one_entry(entry)) return false;
    if (unescapes && needs_escape(entry)) unescapes = unescaped(entry).has_value();
    return true;
  });
  if (!shape || count == 0 || (count == 1 && !ended)) return std::nullopt;
  const bool text_copy = kind == Kind::plain && pasted.find('\r') != std::string_view::npos;
  const bool escaped = kind == Kind::plain && !text_copy && unescapes;

  std::string text(paste_prefix);
  text.reserve(paste_prefix.size() + pasted.size() + 1);
  std::size_t index = 0;
  std::string_view unspaced;  // the line before, when a raw one without its space
  each_line(pasted, stop, [&](std::string_view line, bool) {
    if (index++ != 0 && !glued(unspaced, line)) text.push_back(' ');
    unspaced = {};
    if (kind == Kind::excel) {
      append_excel_entry(text, line);
    } else if (escaped) {
      text += *unescaped(without_trailing_space(line));
    } else {
      text += without_trailing_space(line);
      if (text_copy && !line.ends_with(' ')) {
        unspaced = line;
        if (index == count) text.push_back('\0');
      }
    }
    return true;
  });
  return text;
}

}  // namespace corvalin
