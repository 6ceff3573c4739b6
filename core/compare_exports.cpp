/*
 * Turns compared rows into JSON, a diff or a spreadsheet table, and a line-up of several sources
 * into a table. The three texts of compared rows share shown_row as their filter and keep the
 * order of the rows. Table cells go through append_bytes or append_escaped_cell and so are
 * guarded; diff lines are escaped but not guarded. Each function builds its whole text in one
 * string and returns it.
 */
#include "core/compare_exports.hpp"

#include "core/cell_guard.hpp"
#include "core/json_writer.hpp"
#include "core/line_escape.hpp"

namespace corvalin {
namespace {

// A cell of the bytes: as they are, or by the line rule; guarded either way.
void append_bytes(std::string& out, std::string_view bytes, CellBytes cells) {
  if (cells == CellBytes::escaped) {
    append_escaped_cell(out, bytes);
  } else {
    append_guarded(out, bytes);
  }
}

// A missing side appends nothing, and the caller writes the TABs regardless, so the columns stay
// in place. In a table a missing side and an empty value look alike.
void append_value(std::string& out, const std::optional<KeyedEntry>& side, CellBytes cells) {
  if (side) append_bytes(out, side->value, cells);
}

// Keeps a missing side apart from an empty value: the first becomes null, the second an empty
// string.
std::optional<std::string_view> json_value(const std::optional<KeyedEntry>& side) {
  if (!side) return std::nullopt;
  return side->value;
}

}  // namespace

bool shown_row(const CompareRow& row, RowsShown shown) {
  return shown == RowsShown::all || row.status != CompareStatus::same;
}

std::string compare_as_json(std::span<const CompareRow> rows, std::string_view name_a,
                            std::string_view name_b, RowsShown shown) {
  // Indexed by the value of CompareStatus, so the names must stand in the order of its
  // enumerators.
  static const char* const status_names[] = {"same", "changed", "only_a", "only_b"};
  std::string out;
  json::Object object(out);
  object.string("a", name_a);
  object.string("b", name_b);
  object.key("rows");
  out += '[';
  bool first = true;
  for (const CompareRow& row : rows) {
    if (!shown_row(row, shown)) continue;
    if (!first) out += ',';
    // Cleared only once a row passes the filter, so that skipped rows in front leave no leading
    // comma.
    first = false;
    json::Object fields(out);
    fields.string("key", row.key);
    fields.string_or_null("a", json_value(row.a));
    fields.string_or_null("b", json_value(row.b));
    fields.string("status", status_names[static_cast<int>(row.status)]);
    fields.close();
  }
  out += ']';
  object.close();
  out += '\n';
  return out;
}

std::string compare_as_diff(std::span<const CompareRow> rows, RowsShown shown) {
  std::string out;
  for (const CompareRow& row : rows) {
    if (!shown_row(row, shown)) continue;
    if (row.status == CompareStatus::same) {
      out += ' ';
      // Same means the same setting, not the same bytes: B may have written the entry in another
      // form, and only A's is shown. A same row has both sides, so row.a holds an entry.
      append_escaped(out, row.a->written);
      out += '\n';
      continue;
    }
    // Two separate tests rather than an else: a changed row has both sides and gives both lines,
    // while a row with one side gives one.
    if (row.a) {
      out += '-';
      append_escaped(out, row.a->written);
      out += '\n';
    }
    if (row.b) {
      out += '+';
      append_escaped(out, row.b->written);
      out += '\n';
    }
  }
  return out;
}

std::string compare_as_excel(std::span<const CompareRow> rows, std::string_view name_a,
                             std::string_view name_b, RowsShown shown, CellBytes cells) {
  std::string out = "parameter\t";
  append_bytes(out, name_a, cells);
  out += '\t';
  append_bytes(out, name_b, cells);
  out += "\r\n";
  for (const CompareRow& row : rows) {
    if (!shown_row(row, shown)) continue;
    append_bytes(out, row.key, cells);
    out += '\t';
    append_value(out, row.a, cells);
    out += '\t';
    append_value(out, row.b, cells);
    out += "\r\n";
  }
  return out;
}

std::string lined_up_as_table(const LinedUp& lined, std::span<const std::string_view> names) {
  std::string out = "parameter";
  for (std::string_view name : names) {
    out += '\t';
    append_escaped_cell(out, name);
  }
  out += "\r\n";
  for (std::size_t r = 0; r < lined.keys.size(); ++r) {
    append_escaped_cell(out, lined.keys[r]);
    for (std::size_t s = 0; s < lined.sources; ++s) {
      out += '\t';
      append_value(out, lined.cell(r, s), CellBytes::escaped);
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace corvalin
