// A sheet of a collection: one row per file, telling how each was encoded.
// corvalin-cli --sheet prints it; the window's sheet shows and copies the same
// rows, so both give the same bytes.
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_source.hpp"
#include "core/stream_facts.hpp"

namespace corvalin {

struct SheetColumn {
  std::string name;
  // Whole numbers, where a cell holds one: sorted as numbers, JSON numbers.
  bool numeric = false;
  // Sizes "WIDTHxHEIGHT", where a cell holds one: sorted by width, then height.
  bool size = false;
};

// The fixed columns in their order, as sheet_columns names them.
namespace sheet_column {
inline constexpr std::size_t path = 0;
inline constexpr std::size_t encoder = 1;
inline constexpr std::size_t version = 2;
inline constexpr std::size_t preset = 3;
inline constexpr std::size_t tune = 4;
inline constexpr std::size_t changed = 5;
inline constexpr std::size_t rate_control = 6;
inline constexpr std::size_t bit_depth = 7;
inline constexpr std::size_t resolution = 8;
inline constexpr std::size_t keyint = 9;
inline constexpr std::size_t bframes = 10;
inline constexpr std::size_t ref = 11;
inline constexpr std::size_t source = 12;
inline constexpr std::size_t fixed_count = 13;
}  // namespace sheet_column

// path, encoder, version, preset, tune, changed, rate_control, bit_depth,
// resolution, keyint, bframes, ref, source; then one column per key, named
// as the key.
[[nodiscard]] std::vector<SheetColumn> sheet_columns(std::span<const std::string> keys);

// One cell per column of sheet_columns(keys), an empty cell where the file
// does not tell. encoder: "x264", "x265", "unknown" (settings that name
// neither), "none" (no settings); "failed" only in sheet_failed_row. version: x264's core number,
// x265's version. changed: the number of parameters explain() finds changed from the preset.
// rate_control: "crf 18.0", "abr 5000", "2pass 5000", "cbr 5000", "qp 20". bit_depth and resolution
// ("1920x1080") from the stream's parameter sets when facts are given, else from the keys x265
// writes (output-depth, internal-bitdepth, bitdepth; input-res). source: describe_source. A key
// cell holds the value of the first entry with that key (a switch as written: "no-wpp"). Linear in
// the settings' size.
[[nodiscard]] std::vector<std::string> sheet_row(std::string_view path,
                                                 const FileSettings& settings,
                                                 const StreamFacts* facts,
                                                 std::span<const std::string> keys);

// The row of a file that could not be read, or of a folder that could not be
// listed: its path, encoder "failed" and as source the message why (as
// corvalin-cli gives it on standard error); the other cells empty. Every
// front end shows a failure by this row.
[[nodiscard]] std::vector<std::string> sheet_failed_row(std::string_view path,
                                                        std::string_view message,
                                                        std::span<const std::string> keys);

// Whether a file found in a folder stays out of a sheet: its first bytes
// show neither a stream nor a known container, and it holds no settings. A
// file named by the user (`named`) always has its row.
[[nodiscard]] bool not_media(bool named, const FileSettings& settings);

// One TAB-separated row ending in CR LF, as spreadsheets paste it; every cell
// is written by the line-format escaping rule (core/line_escape.hpp), so that a
// TAB or a line break in a file name or value never splits a cell or a row,
// and guarded against formulas (core/cell_guard.hpp).
[[nodiscard]] std::string sheet_tab_row(std::span<const std::string> cells);
// One CSV record as RFC 4180 writes it, of the cells of sheet_tab_row: a cell
// holding a comma or a quote in double quotes, its quotes doubled; records
// end in CR LF. A control byte of a name never reaches a terminal raw.
[[nodiscard]] std::string sheet_csv_row(std::span<const std::string> cells);

// The names of columns, as a row for sheet_tab_row or sheet_csv_row.
[[nodiscard]] std::vector<std::string> column_names(std::span<const SheetColumn> columns);

// How many files of a sheet were made with each encoder, preset and tune,
// and how many were left out. Memory grows with the number of different
// combinations, not of files.
class SheetSummary {
 public:
  void add(std::span<const std::string> row);
  void add_skipped() { ++skipped_; }
  void add_failed() { ++failed_; }
  void add_repeated() { ++repeated_; }

  [[nodiscard]] std::size_t rows() const { return rows_; }
  [[nodiscard]] std::size_t skipped() const { return skipped_; }
  [[nodiscard]] std::size_t failed() const { return failed_; }
  [[nodiscard]] std::size_t repeated() const { return repeated_; }

  // "N files" LF, then per combination, the most frequent first (ties in
  // byte order), its count, TAB and its name ("x264 preset slow, tune film",
  // "x265 preset medium", "unknown encoder", "no settings") LF; then
  // "skipped (not media)" and "failed" with their counts, and "repeated
  // (same file)" when there were any.
  [[nodiscard]] std::string text() const;

 private:
  std::map<std::string, std::size_t> groups_;
  std::size_t rows_ = 0;
  std::size_t skipped_ = 0;
  std::size_t failed_ = 0;
  std::size_t repeated_ = 0;
};

}  // namespace corvalin
