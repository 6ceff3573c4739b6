/*
 * Gathers entries as views into the items' buffer, which must therefore outlive them, and turns
 * such a list into one string. The text is first built as though no entry held an LF; a count of
 * the LFs then tells whether it must be built again with escapes.
 */
#include "core/pane_entries.hpp"

#include <algorithm>

#include "core/entry_order.hpp"
#include "core/pane_entry.hpp"

namespace corvalin {

std::vector<std::string_view> pane_entries(const ParameterItems& items, bool sorted) {
  std::vector<std::string_view> entries;
  entries.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) entries.push_back(pane_entry(items[i]));
  if (sorted) sort_entries(entries);
  return entries;
}

namespace {

void append_line(std::string& lines, std::string_view entry, bool escape_line_feeds) {
  if (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
  if (escape_line_feeds) {
    for (std::size_t lf = entry.find('\n'); lf != std::string_view::npos; lf = entry.find('\n')) {
      lines.append(entry.substr(0, lf));
      lines.append("\\n");
      entry.remove_prefix(lf + 1);
    }
  }
  lines.append(entry);
  lines.push_back('\n');
}

}  // namespace

std::string entries_as_lines(std::span<const std::string_view> entries) {
  std::size_t total = 0;
  // An upper bound for the plain pass; each escaped LF takes one byte more.
  for (std::string_view entry : entries) total += entry.size() + 1;
  std::string lines;
  lines.reserve(total);
  for (std::string_view entry : entries) append_line(lines, entry, false);
  // Entries seldom hold an LF: one count over the text finds whether any does.
  if (static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')) == entries.size()) {
    return lines;
  }
  lines.clear();
  for (std::string_view entry : entries) append_line(lines, entry, true);
  return lines;
}

}  // namespace corvalin
