// corvalin-cli --sheet and --summary: one row per file of a collection, and
// how many files were made with each encoder, preset and tune.
#pragma once

#include <string>
#include <vector>

#include "cli/output.hpp"
#include "cli/output_sink.hpp"
#include "cli/read_in_order.hpp"

namespace corvalin::cli {

struct SheetOptions {
  Format format = Format::excel;     // excel (TAB rows), csv or json
  std::vector<std::string> keys;     // --keys: more columns
  bool rows = true;                  // false: the summary alone
  bool summary = false;              // --summary
  bool summary_on_terminal = false;  // standard output is a terminal
  bool recursive = false;
  ReadOptions read;
};

// One row of a sheet as a JSON object and LF: the columns by name, numbers
// where a numeric column holds a whole number, null for an empty cell; the
// --keys columns inside "keys". Bytes as in every corvalin-cli JSON.
[[nodiscard]] std::string sheet_json_row(const std::vector<std::string>& cells,
                                         const std::vector<std::string>& keys);

// The header row (TAB and CSV), the rows in walk order, then the summary:
// on standard error behind rows, as the output itself without them. Files
// that cannot be read and folders that cannot be listed are reported on
// standard error. Returns the exit status: 1 when any failed.
[[nodiscard]] int run_sheet(StandardOutput& out, const std::vector<std::string>& paths,
                            const SheetOptions& options);

}  // namespace corvalin::cli
