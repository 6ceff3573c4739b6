#include "cli/output.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "core/entry_order.hpp"
#include "core/exports.hpp"
#include "core/pane_entries.hpp"
#include "core/pane_entry.hpp"
#include "core/parse.hpp"

namespace corvalin::cli {
namespace {

// Entries go to a format's text in batches of this many: the formats are
// their entries' pieces joined with nothing between, so a batch at a time
// gives the same bytes as the whole list at once.
constexpr std::size_t batch_size = 4096;

// The inside of a JSON string of the bytes, each byte as the code point of
// its value (two bytes of UTF-8 from 0x80 on), escaped as nlohmann::json
// writes strings.
void append_json_chars(std::string& out, std::string_view bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  const auto plain = [](char c) { return c >= 0x20 && c != '"' && c != '\\'; };
  for (std::size_t at = 0; at < bytes.size();) {
    // Runs of bytes 0x20..0x7F that stand for themselves go out whole.
    std::size_t run = at;
    while (run < bytes.size() && plain(bytes[run])) ++run;
    out.append(bytes.substr(at, run - at));
    if (run == bytes.size()) break;
    at = run + 1;
    const char c = bytes[run];
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\b':
        out += "\\b";
        continue;
      case '\f':
        out += "\\f";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      default:
        break;
    }
    if (byte < 0x20) {
      out += "\\u00";
      out.push_back(hex[byte >> 4]);
      out.push_back(hex[byte & 0xF]);
    } else {
      out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
}

void append_json_string(std::string& out, std::string_view bytes) {
  out.push_back('"');
  append_json_chars(out, bytes);
  out.push_back('"');
}

// Writes the entries of one batch in `format`; `first` says whether a json
// item list has none in front of them.
void write_batch(ByteSink& out, Format format, std::span<const std::string_view> entries,
                 bool first) {
  std::string text;
  switch (format) {
    case Format::lines:
      text = entries_as_lines(entries);
      break;
    case Format::text:
      text = items_as_text(entries);
      break;
    case Format::excel:
      text = items_as_excel(entries);
      break;
    case Format::param:
      text = items_as_param(entries);
      break;
    case Format::json:
      for (const std::string_view entry : entries) {
        if (!first) text.push_back(',');
        first = false;
        append_json_string(text, entry);
      }
      break;
    case Format::display:
    case Format::csv:  // a sheet's format only
      break;
  }
  out.write(text);
}

// The entry of each item in `items` (item bytes, see SettingsLayout), in
// order: first_item and pane_entry, with the search for byte 0 made once for
// many items rather than once for each.
template <typename Visit>
void for_each_entry(std::string_view items, Visit visit) {
  std::size_t zero = items.find('\0');
  for (std::size_t at = 0; at < items.size();) {
    const std::string_view item = first_item(items.substr(at));
    if (zero < at + item.size()) {
      visit(pane_entry(item));
      zero = items.find('\0', at + item.size());
    } else {
      visit(item);
    }
    at += item.size();
  }
}

// Hands the entries to write_batch in parse order.
void write_in_order(ByteSink& out, Format format, std::string_view items) {
  std::vector<std::string_view> batch;
  batch.reserve(batch_size);
  bool first = true;
  for_each_entry(items, [&](std::string_view entry) {
    batch.push_back(entry);
    if (batch.size() == batch_size) {
      write_batch(out, format, batch, first);
      first = false;
      batch.clear();
    }
  });
  if (!batch.empty()) write_batch(out, format, batch, first);
}

// The same sorted by entry_less, equal entries in parse order as
// sort_entries keeps them. The list holds one offset per item, 4 bytes each
// where the text allows, and nothing else.
template <typename Offset>
void write_sorted(ByteSink& out, Format format, std::string_view items) {
  std::vector<Offset> offsets;
  offsets.reserve(static_cast<std::size_t>(std::count(items.begin(), items.end(), ' ')));
  for (std::size_t at = 0; at < items.size(); at += first_item(items.substr(at)).size()) {
    offsets.push_back(static_cast<Offset>(at));
  }
  const auto entry_at = [items](Offset at) { return pane_entry(first_item(items.substr(at))); };
  // An unstable sort made stable by the offset: it needs no buffer beside the list.
  std::sort(offsets.begin(), offsets.end(), [&](Offset a, Offset b) {
    const std::string_view entry_a = entry_at(a);
    const std::string_view entry_b = entry_at(b);
    if (entry_less(entry_a, entry_b)) return true;
    if (entry_less(entry_b, entry_a)) return false;
    return a < b;
  });
  std::vector<std::string_view> batch;
  batch.reserve(batch_size);
  bool first = true;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    batch.push_back(entry_at(offsets[i]));
    if (batch.size() == batch_size || i + 1 == offsets.size()) {
      write_batch(out, format, batch, first);
      first = false;
      batch.clear();
    }
  }
}

}  // namespace

std::string latin1_to_utf8(std::string_view bytes) {
  std::string utf8;
  utf8.reserve(bytes.size() + bytes.size() / 4);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8.push_back(c);
    } else {
      utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return utf8;
}

std::optional<Format> format_from_name(std::string_view name) {
  for (const auto& [known, format] : format_names) {
    if (name == known) return format;
  }
  return std::nullopt;
}

void write_settings(ByteSink& out, Format format, bool sorted, std::string_view source,
                    std::string settings_text) {
  std::string& text = settings_text;
  const SettingsLayout layout = settings_layout(text);
  const std::string_view shown =
      std::string_view(text).substr(layout.part, layout.shown_end - layout.part);
  if (format == Format::display) {
    out.write(shown);
    out.write(" ");
    return;
  }
  if (format == Format::json) {
    std::string head = "{\"source\":";
    append_json_string(head, source);
    head += ",\"display\":";
    out.write(head);
    out.write("\"");
    // The display text may be most of a paste: out in pieces.
    constexpr std::size_t piece_size = std::size_t{1} << 16;
    std::string piece;
    for (std::size_t at = 0; at < shown.size(); at += piece_size) {
      piece.clear();
      append_json_chars(piece, shown.substr(at, piece_size));
      out.write(piece);
    }
    out.write(" \",\"items\":[");
  }
  // The text's buffer becomes the item bytes, as parse(std::string&&) does.
  text.resize(layout.items_end);
  if (layout.space_appended) text.push_back(' ');
  const std::string_view items = std::string_view(text).substr(layout.part);
  if (!sorted) {
    write_in_order(out, format, items);
  } else if (items.size() <= std::numeric_limits<std::uint32_t>::max()) {
    write_sorted<std::uint32_t>(out, format, items);
  } else {
    write_sorted<std::uint64_t>(out, format, items);
  }
  if (format == Format::json) out.write("]}\n");
}

}  // namespace corvalin::cli
