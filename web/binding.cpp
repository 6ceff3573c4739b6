// The page's way into the core: plain C functions over byte buffers, so that
// every text the page shows or copies is made by the same renderers
// corvalin-cli prints with. The page writes its input into in_buffer() and
// reads each answer from result_data()/result_size(); the binding holds what
// was loaded, one value per slot (0: the main file or paste, 1: the file
// compared with it, 2: the sheet's file under way).
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/byte_sink.hpp"
#include "core/compare.hpp"
#include "core/compare_exports.hpp"
#include "core/compare_versions.hpp"
#include "core/explain.hpp"
#include "core/io_error.hpp"
#include "core/load_status.hpp"
#include "core/loaded_settings.hpp"
#include "core/no_settings.hpp"
#include "core/render_reproduce.hpp"
#include "core/render_settings.hpp"
#include "core/settings_source.hpp"
#include "core/sheet.hpp"
#include "core/sheet_view.hpp"
#include "core/text_ops.hpp"
#include "web/sliced_source.hpp"

namespace {

using corvalin::LoadedSettings;

std::string input;
std::string result;
std::array<LoadedSettings, 2> loaded;
// Whether the slot's file held no settings (and so shows no entries), and
// what its reader found in their place.
std::array<bool, 2> no_settings{};
std::array<corvalin::SettingsSource, 2> no_settings_place;
corvalin::web::NeedBytes need{0, 0};

// What the load functions answer.
constexpr int done = 0;
constexpr int needs_bytes = 1;
constexpr int failed = 2;

// The texts cw_render makes, by number.
enum What {
  lines = 0,
  display = 1,
  text = 2,
  excel = 3,
  param = 4,
  json = 5,
  encoder_line = 6,
  ffmpeg_line = 7,
  handbrake_line = 8,
};

LoadedSettings& slot_settings(int slot) {
  return loaded[static_cast<std::size_t>(slot) % loaded.size()];
}

std::string_view in(std::size_t size) {
  return std::string_view(input).substr(0, size);
}

// Runs a load; a range not sliced yet and a failure are told to the page.
template <typename Load>
int run(Load&& load) {
  try {
    load();
    return done;
  } catch (const corvalin::web::NeedBytes& range) {
    need = range;
    return needs_bytes;
  } catch (const std::exception& error) {
    result = error.what();
    return failed;
  }
}

std::string render(const LoadedSettings& settings, int what) {
  const auto line = [&](corvalin::ReproduceForm form) {
    // What the window's copy of a command line says when there is none.
    if (!settings.has_settings())
      throw std::runtime_error(std::string(corvalin::no_settings_found));
    std::string made = corvalin::reproduction_line(corvalin::reproduce(settings), form);
    if (made.empty()) throw std::runtime_error(std::string(corvalin::neither_x264_nor_x265));
    return made;
  };
  switch (what) {
    case encoder_line:
      return line(corvalin::ReproduceForm::encoder);
    case ffmpeg_line:
      return line(corvalin::ReproduceForm::ffmpeg);
    case handbrake_line:
      return line(corvalin::ReproduceForm::handbrake);
    default:
      break;
  }
  static constexpr corvalin::Format formats[] = {corvalin::Format::lines, corvalin::Format::display,
                                                 corvalin::Format::text,  corvalin::Format::excel,
                                                 corvalin::Format::param, corvalin::Format::json};
  corvalin::StringSink out;
  corvalin::render_settings(out, settings, formats[what]);
  return std::move(out.text);
}

// The sheet: its fixed columns (the web page adds no key columns), the rows
// read, and the view last asked for.
const std::vector<corvalin::SheetColumn> sheet_columns = corvalin::sheet_columns({});
std::vector<std::vector<std::string>> sheet_rows;
std::vector<std::size_t> sheet_shown;
corvalin::SheetViewState sheet_state;

// Cells as one string: each cell's length in decimal, ':', its bytes.
std::string joined(const std::vector<std::string>& cells) {
  std::string out;
  for (const std::string& cell : cells) out += std::to_string(cell.size()) + ":" + cell;
  return out;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* cw_in_buffer(std::size_t size) {
  input.resize(size);
  return input.data();
}

EMSCRIPTEN_KEEPALIVE const char* cw_result_data() {
  return result.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t cw_result_size() {
  return result.size();
}

EMSCRIPTEN_KEEPALIVE double cw_need_offset() {
  return static_cast<double>(need.offset);
}

EMSCRIPTEN_KEEPALIVE double cw_need_size() {
  return static_cast<double>(need.size);
}

// The file named by the input's name_size bytes, of file_size bytes, read
// through the slot's slices. A file without settings loads as the window
// shows it: no entries, its status saying so.
EMSCRIPTEN_KEEPALIVE int cw_load_file(int slot, std::size_t name_size, double file_size,
                                      int sorted) {
  return run([&] {
    corvalin::web::SlicedSource source(slot, static_cast<std::uint64_t>(file_size));
    LoadedSettings settings = corvalin::load_file(source, std::string(in(name_size)), sorted != 0);
    const bool shown = settings.has_settings();
    const corvalin::SettingsSource place = settings.source().place;
    if (!shown) {
      LoadedSettings none;
      none.set_sorted(sorted != 0);
      settings = std::move(none);
    }
    no_settings[static_cast<std::size_t>(slot) % loaded.size()] = !shown;
    no_settings_place[static_cast<std::size_t>(slot) % loaded.size()] = place;
    settings.list_entries();
    slot_settings(slot) = std::move(settings);
  });
}

// The input's size bytes as pasted text in any shape the core accepts.
EMSCRIPTEN_KEEPALIVE int cw_load_paste(std::size_t size, int sorted) {
  return run([&] {
    LoadedSettings settings = corvalin::load_paste(in(size), sorted != 0);
    settings.list_entries();
    loaded[0] = std::move(settings);
    no_settings[0] = false;
  });
}

EMSCRIPTEN_KEEPALIVE int cw_no_settings(int slot) {
  return no_settings[static_cast<std::size_t>(slot) % loaded.size()] ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int cw_entry_count(int slot) {
  return static_cast<int>(slot_settings(slot).entry_count());
}

EMSCRIPTEN_KEEPALIVE void cw_entry(int slot, int index) {
  result = slot_settings(slot).entry(static_cast<std::size_t>(index));
}

// Whether the entry differs from the preset the settings were explained as
// (the window shows it in bold).
EMSCRIPTEN_KEEPALIVE int cw_entry_changed(int slot, int index) {
  for (const auto& changed : slot_settings(slot).explanation().changed) {
    if (changed.entry_index == static_cast<std::size_t>(index)) return 1;
  }
  return 0;
}

// One of the texts of What; a command line that cannot be made fails with
// the window's message.
EMSCRIPTEN_KEEPALIVE int cw_render(int slot, int what) {
  return run([&] { result = render(slot_settings(slot), what); });
}

// The status line: of the selected entry, or of the whole list when
// selected is negative.
EMSCRIPTEN_KEEPALIVE void cw_status(int slot, int selected) {
  const LoadedSettings& settings = slot_settings(slot);
  result =
      selected < 0 || static_cast<std::size_t>(selected) >= settings.entry_count()
          ? corvalin::explanation_status(settings.explanation())
          : corvalin::explanation_status(settings.explanation(), static_cast<std::size_t>(selected),
                                         settings.entry(static_cast<std::size_t>(selected)));
}

// The status lines of the slot's file without settings and of a file that
// failed, about the input's name_size bytes (and the failure's message
// behind them).
EMSCRIPTEN_KEEPALIVE void cw_no_settings_status(int slot, std::size_t name_size) {
  result = corvalin::no_settings_status(
      in(name_size), no_settings_place[static_cast<std::size_t>(slot) % loaded.size()]);
}

EMSCRIPTEN_KEEPALIVE void cw_read_error_status(std::size_t name_size, std::size_t message_size) {
  result =
      corvalin::read_error_status(in(name_size), in(name_size + message_size).substr(name_size));
}

// The window's message for a failed file operation's code (2: "File not
// found", 5: "File access denied", ...), for the reads the browser refuses.
EMSCRIPTEN_KEEPALIVE void cw_io_message(int code) {
  result = corvalin::io_error_message(code);
}

// Where the slot's entry first stands in the input's size bytes (the left
// pane's text): 1-based, 0 when nowhere.
EMSCRIPTEN_KEEPALIVE double cw_find(int slot, int index, std::size_t size) {
  return static_cast<double>(
      corvalin::text_find(slot_settings(slot).entry(static_cast<std::size_t>(index)), in(size)));
}

// The slots' entries compared. rows (1): per row four cells as joined()
// writes them: its status (same, changed, only_a, only_b), its key and the
// two values (a missing side an empty cell); or (0) the excel rows the
// compare window copies, exact bytes. Only the differing rows when
// differences is set. The names are the input's a_size and b_size bytes.
EMSCRIPTEN_KEEPALIVE void cw_compare(int rows, int differences, std::size_t a_size,
                                     std::size_t b_size) {
  const std::string name_a(in(a_size));
  const std::string name_b(in(a_size + b_size).substr(a_size));
  const std::vector<std::string_view> a = loaded[0].entries();
  const std::vector<std::string_view> b = loaded[1].entries();
  const std::vector<corvalin::CompareRow> compared = corvalin::compare_entries(a, b);
  const corvalin::RowsShown shown =
      differences != 0 ? corvalin::RowsShown::differences : corvalin::RowsShown::all;
  if (rows == 0) {
    result =
        corvalin::compare_as_excel(compared, name_a, name_b, shown, corvalin::CellBytes::exact);
    return;
  }
  static constexpr const char* statuses[] = {"same", "changed", "only_a", "only_b"};
  const auto value = [](const std::optional<corvalin::KeyedEntry>& side) {
    return side ? std::string(side->value) : std::string();
  };
  result.clear();
  for (const corvalin::CompareRow& row : compared) {
    if (!corvalin::shown_row(row, shown)) continue;
    result += joined(
        {statuses[static_cast<int>(row.status)], std::string(row.key), value(row.a), value(row.b)});
  }
}

// The compare window's status line for the slots' entries: the keys only one
// of the two encoder versions writes, as --diff says them on standard error
// (version_notes_line); empty without.
EMSCRIPTEN_KEEPALIVE void cw_compare_notes() {
  const std::vector<std::string_view> a = loaded[0].entries();
  const std::vector<std::string_view> b = loaded[1].entries();
  result = corvalin::version_notes_line(corvalin::version_notes(
      corvalin::compare_entries(a, b), loaded[0].explanation(), loaded[1].explanation()));
}

// The sheet's column kinds, one letter per column: n numeric, s size, t text.
EMSCRIPTEN_KEEPALIVE void cw_sheet_kinds() {
  result.clear();
  for (const auto& column : sheet_columns) result += column.numeric ? 'n' : column.size ? 's' : 't';
}

// Starts a new sheet: no rows, no filter, the rows' own order.
EMSCRIPTEN_KEEPALIVE void cw_sheet_clear() {
  sheet_rows.clear();
  sheet_shown.clear();
  sheet_state = {};
}

// Reads the sheet's row of the file named by the input's name_size bytes (its
// path in the folder), of file_size bytes, through slot 2's slices, and adds
// it to the rows. Answers 3 for a file the sheet leaves out (neither a
// stream nor a known container); the added row's cells as joined() writes
// them otherwise.
EMSCRIPTEN_KEEPALIVE int cw_sheet_row(std::size_t name_size, double file_size) {
  bool skipped = false;
  const int answer = run([&] {
    corvalin::web::SlicedSource source(2, static_cast<std::uint64_t>(file_size));
    const corvalin::FileSettings settings = corvalin::read_settings(source);
    skipped = corvalin::not_media(false, settings);
    if (skipped) return;
    sheet_rows.push_back(corvalin::sheet_row(in(name_size), settings,
                                             settings.facts ? &*settings.facts : nullptr, {}));
    result = joined(sheet_rows.back());
  });
  return answer == done && skipped ? 3 : answer;
}

// Adds the row of a file the page could not read: the input's name_size
// bytes of name, then message_size bytes of the reason; the row's cells as
// joined() writes them.
EMSCRIPTEN_KEEPALIVE void cw_sheet_failed(std::size_t name_size, std::size_t message_size) {
  sheet_rows.push_back(corvalin::sheet_failed_row(
      in(name_size), in(name_size + message_size).substr(name_size), {}));
  result = joined(sheet_rows.back());
}

// The rows shown for the input's filter_size bytes of filter, sorted by
// column (-1: the rows' own order): their indexes, one 32-bit number each.
EMSCRIPTEN_KEEPALIVE void cw_sheet_view(std::size_t filter_size, int column, int ascending) {
  sheet_state.filter = in(filter_size);
  sheet_state.sort_column = column;
  sheet_state.ascending = ascending != 0;
  sheet_shown = corvalin::sheet_view(sheet_rows, sheet_columns, sheet_state);
  result.clear();
  for (const std::size_t row : sheet_shown) {
    const auto index = static_cast<std::uint32_t>(row);
    result.append(reinterpret_cast<const char*>(&index), sizeof index);
  }
}

// The rows the last view showed as --sheet writes them, under the heading.
EMSCRIPTEN_KEEPALIVE void cw_sheet_text() {
  result = corvalin::sheet_tab_row(corvalin::column_names(sheet_columns));
  for (const std::size_t row : sheet_shown) result += corvalin::sheet_tab_row(sheet_rows[row]);
}

// The heading's cells as joined() writes them.
EMSCRIPTEN_KEEPALIVE void cw_sheet_heading() {
  result = joined(corvalin::column_names(sheet_columns));
}

// The order a folder walk reads the input's paths in (count of them, each
// ended by byte 0): depth first, a folder's entries in byte order of their
// names, as corvalin-cli -r walks a folder on disk. The answer is the indexes
// of the paths in that order, one 32-bit number each.
EMSCRIPTEN_KEEPALIVE void cw_walk_order(int count) {
  std::vector<std::vector<std::string_view>> names;
  std::string_view rest = input;
  for (int i = 0; i < count; ++i) {
    const std::size_t end = rest.find('\0');
    std::string_view path = rest.substr(0, end);
    rest.remove_prefix(std::min(rest.size(), end + 1));
    std::vector<std::string_view> parts;
    for (std::size_t slash; (slash = path.find('/')) != std::string_view::npos;) {
      parts.push_back(path.substr(0, slash));
      path.remove_prefix(slash + 1);
    }
    parts.push_back(path);
    names.push_back(std::move(parts));
  }
  std::vector<std::uint32_t> order(names.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
  result.assign(reinterpret_cast<const char*>(order.data()), order.size() * sizeof order[0]);
}

}  // extern "C"
