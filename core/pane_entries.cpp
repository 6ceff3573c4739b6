/*
 * Cuts the item bytes of a parse result into the entries shown in the pane, and joins such entries
 * into LF-ended lines. The entries are views, so the parse result must outlive them.
 */
#include "core/pane_entries.hpp"

#include <algorithm>

#include "core/entry_order.hpp"
#include "core/line_escape.hpp"
#include "core/pane_entry.hpp"
#include "core/version_forms.hpp"

namespace corvalin {

std::vector<std::string_view> pane_entries(const ParameterItems& items, bool sorted) {
  std::vector<std::string_view> entries;
  entries.reserve(items.size());
  const std::string_view bytes = items.bytes();
  for (std::size_t at = 0; at < bytes.size();) {
    const std::string_view item = entry_item(bytes.substr(at));
    entries.push_back(pane_entry(item));
    // Steps by the whole item, not by the entry, which may have been cut at a byte 0; otherwise
    // the next item would begin inside this one.
    at += item.size();
  }
  if (sorted) sort_entries(entries);
  return entries;
}

std::string entries_as_lines(std::span<const std::string_view> entries) {
  std::size_t total = 0;
  for (std::string_view entry : entries) total += entry.size() + 1;
  std::string lines;
  // Exact or slightly large for plain entries; escaping may still make the string grow.
  lines.reserve(total);
  // Entries seldom need escaping: one look over them keeps the common case a
  // plain copy.
  const bool plain = std::none_of(entries.begin(), entries.end(),
                                  [](std::string_view entry) { return needs_escape(entry); });
  for (std::string_view entry : entries) {
    if (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    if (plain) {
      lines.append(entry);
    } else {
      append_escaped(lines, entry);
    }
    lines.push_back('\n');
  }
  return lines;
}

}  // namespace corvalin
