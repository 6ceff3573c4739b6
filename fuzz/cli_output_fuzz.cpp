// corvalin-cli's output for any bytes, as pasted text and as a file's
// contents, in every format and order: JSON parses and holds the exact bytes,
// `lines` has one line per entry that unescapes to the entry's exact bytes,
// as do the lines of --diff and --explain, every row of --table and of
// --diff as excel has the same number of cells, the streamed formats equal the core's
// texts of the whole list, and a path shown on a line stays one line and
// reads back, through a shell's quoting rules, as the path; no cell of a TAB,
// CSV or excel text (split where a spreadsheet splits it) starts a formula.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "cli/path_quoting.hpp"
#include "core/byte_source.hpp"
#include "core/cell_guard.hpp"
#include "core/compare.hpp"
#include "core/compare_exports.hpp"
#include "core/explain.hpp"
#include "core/exports.hpp"
#include "core/json_writer.hpp"
#include "core/line_escape.hpp"
#include "core/pane_entries.hpp"
#include "core/parse.hpp"
#include "core/re_parse2.hpp"
#include "core/render_settings.hpp"
#include "core/settings_message.hpp"
#include "core/settings_source.hpp"
#include "core/sheet.hpp"
#include "fuzz/fuzz_check.hpp"
#include "tests/json_bytes.hpp"

namespace {

using corvalin::Format;

// A POSIX shell word of '...' quotes, \' and $'...' escapes read back into
// bytes, as a shell would; false for anything a shell would read otherwise.
bool unquote_shell(std::string_view word, std::string& out) {
  // Each pass consumes one quoted piece, escape or plain byte and leaves i on the next unread
  // byte. On failure out keeps what was decoded so far.
  for (std::size_t i = 0; i < word.size();) {
    if (word.substr(i, 2) == "$'") {
      for (i += 2; i < word.size() && word[i] != '\''; ++i) {
        if (word[i] != '\\') {
          out.push_back(word[i]);
          continue;
        }
        // A backslash that ends the word has nothing to escape.
        if (++i == word.size()) return false;
        static constexpr std::string_view letters = "abtnvfr";
        if (const std::size_t l = letters.find(word[i]); l != std::string_view::npos) {
          // The letters stand in the order of codes 7 to 13, so the index is the distance from
          // '\a': n is at index 3 and gives 10, a line feed.
          out.push_back(static_cast<char>('\a' + l));
        } else if (word[i] >= '0' && word[i] <= '7' && i + 2 < word.size()) {
          // Three digits form one byte: \033 gives 0 << 6 | 3 << 3 | 3 = 27. Adding 2 to i, with
          // the loop's own step, passes all three.
          out.push_back(static_cast<char>((word[i] - '0') << 6 | (word[i + 1] - '0') << 3 |
                                          (word[i + 2] - '0')));
          i += 2;
        } else {
          out.push_back(word[i]);
        }
      }
      // The loop stops at the closing quote or at the end of the word; the latter means the quote
      // was never closed.
      if (i == word.size()) return false;
      ++i;
    } else if (word[i] == '\'') {
      // Plain quotes know no escapes, so the next quote always closes them. A quote inside a path
      // needs a piece of its own: 'it'\''s' is read as it, then ', then s.
      const std::size_t end = word.find('\'', i + 1);
      if (end == std::string_view::npos) return false;
      out.append(word.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (word.substr(i, 2) == "\\'") {
      out.push_back('\'');
      i += 2;
    } else {
      out.push_back(word[i++]);
    }
  }
  return true;
}

void check_path(const std::string& path) {
  const std::string shown = corvalin::cli::quote_path(path);
  const bool control = std::any_of(path.begin(), path.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  // Holds for every path, quoted or not, and is what keeps the shown path on one line.
  FUZZ_CHECK(std::none_of(shown.begin(), shown.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  }));
  // Such a path must come out unchanged. It is not sent through unquote_shell, which would take
  // quotes in the name itself for quoting.
  if (!control) {
    FUZZ_CHECK(shown == path);
    return;
  }
  std::string read_back;
  FUZZ_CHECK(unquote_shell(shown, read_back));
  FUZZ_CHECK(read_back == path);
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(separator, at), text.size());
    pieces.push_back(text.substr(at, end - at));
    at = end + separator.size();
  }
  return pieces;
}

// Whether a spreadsheet would evaluate the cell, by the C library's reading of
// a number: a cell behind an apostrophe is text.
bool starts_formula(std::string_view cell) {
  if (cell.empty()) return false;
  if (cell[0] == '=' || cell[0] == '@') return true;
  // A sign alone, spaces behind it or not, has nothing to evaluate.
  if ((cell[0] != '+' && cell[0] != '-') || cell.find_last_not_of(' ') == 0) return false;
  const std::string text(cell);
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  while (*end == ' ') ++end;
  return end == text.c_str() || end != text.c_str() + text.size();
}

// Every cell of a text as a spreadsheet pasting it takes it: rows end at CR
// or LF, cells at TAB.
void check_no_formula(std::string_view text) {
  std::size_t start = 0;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && text[at] != '\t' && text[at] != '\r' && text[at] != '\n') continue;
    FUZZ_CHECK(!starts_formula(text.substr(start, at - start)));
    start = at + 1;
  }
}

// An RFC 4180 record of escaped cells: the cells in quotes unquoted.
void check_csv_record(std::string_view record, std::size_t cells) {
  FUZZ_CHECK(record.ends_with("\r\n"));
  record.remove_suffix(2);
  std::size_t count = 0;
  for (std::size_t at = 0; at <= record.size(); ++count) {
    std::string cell;
    if (at < record.size() && record[at] == '"') {
      for (++at; at < record.size(); ++at) {
        if (record[at] == '"' && (++at == record.size() || record[at] != '"')) break;
        cell.push_back(record[at]);
      }
    } else {
      const std::size_t end = std::min(record.find(',', at), record.size());
      cell = record.substr(at, end - at);
      at = end;
    }
    FUZZ_CHECK(at == record.size() || record[at] == ',');
    FUZZ_CHECK(cell.find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(!starts_formula(cell));
    ++at;
  }
  FUZZ_CHECK(count == cells);
}

std::string_view without_trailing_space(std::string_view entry) {
  if (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
  return entry;
}

// Every row ends in CR LF and has `cells` cells, each of which unescapes.
void check_rows(std::string_view text, std::size_t cells) {
  FUZZ_CHECK(text.ends_with("\r\n"));
  for (const std::string_view row : split(text, "\r\n")) {
    FUZZ_CHECK(static_cast<std::size_t>(std::count(row.begin(), row.end(), '\t')) + 1 == cells);
    const std::string cells_text = std::string(row) + "\t";
    for (const std::string_view cell : split(cells_text, "\t")) {
      FUZZ_CHECK(corvalin::unescaped(corvalin::unguarded(cell)).has_value());
      FUZZ_CHECK(!starts_formula(cell));
    }
  }
}

// The compare formats of the entries against themselves cut in two halves:
// every line unescapes to a row's entry as written, every row has its cells.
void check_compare_formats(std::span<const std::string_view> entries, std::string_view name) {
  const auto half = entries.size() / 2;
  const std::span<const std::string_view> a = entries.first(half);
  const std::span<const std::string_view> b = entries.subspan(half);
  const std::vector<corvalin::CompareRow> rows = corvalin::compare_entries(a, b);
  const std::string diff = corvalin::compare_as_diff(rows, corvalin::RowsShown::all);
  std::size_t line = 0;
  const std::vector<std::string_view> lines = split(diff, "\n");
  FUZZ_CHECK(diff.empty() || diff.back() == '\n');
  for (const corvalin::CompareRow& row : rows) {
    const int sides =
        row.status == corvalin::CompareStatus::same ? 1 : (row.a ? 1 : 0) + (row.b ? 1 : 0);
    for (int side = 0; side < sides; ++side, ++line) {
      FUZZ_CHECK(line < lines.size());
      const auto& entry =
          row.status == corvalin::CompareStatus::same || (side == 0 && row.a) ? row.a : row.b;
      FUZZ_CHECK(corvalin::unescaped(lines[line].substr(1)) == std::string(entry->written));
    }
  }
  FUZZ_CHECK(line == lines.size());
  check_rows(corvalin::compare_as_excel(rows, name, "b", corvalin::RowsShown::all,
                                        corvalin::CellBytes::escaped),
             3);
  // JSON of the comparison: every key, value and name its exact bytes.
  const auto json = nlohmann::json::parse(
      corvalin::compare_as_json(rows, name, "b", corvalin::RowsShown::all), nullptr, false);
  FUZZ_CHECK(!json.is_discarded());
  FUZZ_CHECK(corvalin_test::field_bytes(json, "a") == name);
  FUZZ_CHECK(json.at("rows").size() == rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& object = json.at("rows")[r];
    FUZZ_CHECK(corvalin_test::field_bytes(object, "key") == rows[r].key);
    if (rows[r].a) FUZZ_CHECK(corvalin_test::field_bytes(object, "a") == rows[r].a->value);
    if (rows[r].b) FUZZ_CHECK(corvalin_test::field_bytes(object, "b") == rows[r].b->value);
  }
  // The compare window's Copy: the bytes as they are, each cell guarded.
  check_no_formula(corvalin::compare_as_excel(rows, name, "b", corvalin::RowsShown::all,
                                              corvalin::CellBytes::exact));
  const std::span<const std::string_view> sources[] = {a, b, entries};
  const std::string_view names[] = {name, "b", "c"};
  check_rows(corvalin::lined_up_as_table(corvalin::line_up(sources), names), 4);
}

// --explain's lines: the heading, one unescaping to each changed entry, the
// count, then the preset data's name when a table was matched.
void check_explanation(std::string_view text, std::span<const std::string_view> entries) {
  const corvalin::Explanation explanation = corvalin::explain(text, entries);
  const std::string lines_text = corvalin::explanation_text(explanation, entries);
  const std::vector<std::string_view> lines = split(lines_text, "\n");
  FUZZ_CHECK(lines_text.back() == '\n');
  if (!explanation.encoder || !corvalin::has_preset_data(*explanation.encoder)) {
    FUZZ_CHECK(lines.size() == 1);
    return;
  }
  const bool named = !explanation.data_name.empty();
  FUZZ_CHECK(lines.size() == explanation.changed.size() + 2 + (named ? 1 : 0));
  const std::size_t count_line = explanation.changed.size() + 1;
  FUZZ_CHECK(lines[count_line] ==
             std::to_string(explanation.context_count) +
                 (explanation.context_count == 1 ? " context parameter" : " context parameters") +
                 " left out");
  if (named) FUZZ_CHECK(lines[count_line + 1] == "preset data: " + explanation.data_name);
  for (std::size_t i = 0; i < explanation.changed.size(); ++i) {
    const auto bytes = corvalin::unescaped(lines[i + 1]);
    FUZZ_CHECK(bytes.has_value());
    FUZZ_CHECK(
        bytes->starts_with(without_trailing_space(entries[explanation.changed[i].entry_index])));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto format = static_cast<Format>(input.ConsumeIntegralInRange(0, 5));
  const bool sorted = input.ConsumeBool();
  const bool as_file = input.ConsumeBool();
  const std::string path = input.ConsumeRandomLengthString(64);
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  check_path(path);

  std::string text;
  if (as_file) {
    corvalin::MemorySource file(bytes);
    corvalin::FileSettings settings = corvalin::read_settings(file);
    // The sheet's row of the file, its keys taken from the path.
    const std::vector<std::string> keys = {path, "ref", "keyint"};
    const std::vector<std::string> row = corvalin::sheet_row(path, settings, nullptr, keys);
    const std::string tab = corvalin::sheet_tab_row(row);
    check_rows(tab, row.size());
    check_csv_record(corvalin::sheet_csv_row(row), row.size());
    text = std::move(settings.text);
  } else {
    text = corvalin::re_parse2(std::string_view(bytes).substr(0, bytes.find('\0')));
  }
  const std::string source = as_file ? path : "-";
  corvalin::StringSink out;
  const corvalin::LoadedSource loaded_source{
      as_file ? corvalin::LoadedSource::Kind::file : corvalin::LoadedSource::Kind::paste,
      as_file ? path : std::string(),
      {}};
  corvalin::render_settings(out, corvalin::LoadedSettings(loaded_source, text, sorted), format);

  const corvalin::ParsedSettings parsed = corvalin::parse(text);
  const std::vector<std::string_view> entries = corvalin::pane_entries(parsed.items, sorted);
  switch (format) {
    case Format::lines: {
      FUZZ_CHECK(static_cast<std::size_t>(std::count(out.text.begin(), out.text.end(), '\n')) ==
                 entries.size());
      FUZZ_CHECK(out.text == corvalin::entries_as_lines(entries));
      const std::vector<std::string_view> lines = split(out.text, "\n");
      FUZZ_CHECK(lines.size() == entries.size() || (entries.size() == 1 && lines.empty()));
      for (std::size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(corvalin::unescaped(lines[i]) ==
                   std::string(without_trailing_space(entries[i])));
      }
      check_compare_formats(entries, path);
      check_explanation(text, entries);
      break;
    }
    case Format::display:
      FUZZ_CHECK(out.text == parsed.display);
      break;
    case Format::text:
      FUZZ_CHECK(out.text == corvalin::items_as_text(entries));
      break;
    case Format::excel:
      FUZZ_CHECK(out.text == corvalin::items_as_excel(entries));
      check_no_formula(out.text);
      break;
    case Format::param:
      FUZZ_CHECK(out.text == corvalin::items_as_param(entries));
      break;
    case Format::json: {
      // One line, whatever line ends a reader honours, and the exact bytes.
      FUZZ_CHECK(out.text.find('\n') == out.text.size() - 1);
      FUZZ_CHECK(out.text.find("\xE2\x80\xA8") == std::string::npos);
      FUZZ_CHECK(out.text.find("\xE2\x80\xA9") == std::string::npos);
      FUZZ_CHECK(out.text.find("\xC2\x85") == std::string::npos);
      const auto object = nlohmann::json::parse(out.text, nullptr, false);
      FUZZ_CHECK(!object.is_discarded());
      FUZZ_CHECK(corvalin_test::field_bytes(object, "source") == source);
      FUZZ_CHECK(corvalin_test::field_bytes(object, "display") == parsed.display);
      const std::vector<std::string> items = corvalin_test::field_byte_list(object, "items");
      FUZZ_CHECK(items.size() == entries.size());
      for (std::size_t i = 0; i < entries.size(); ++i) FUZZ_CHECK(items[i] == entries[i]);
      // Text where the bytes are text: a field is latin1 only when it must be.
      FUZZ_CHECK(corvalin_test::latin1_field(object, "source") ==
                 (corvalin::json::form_of(source) == corvalin::json::Form::latin1));
      break;
    }
    case Format::csv:
      // A sheet's format only: never drawn above.
      break;
  }
  return 0;
}
