// corvalin-cli --sheet and --summary: one row per file of a collection, and
// how many files were made with each encoder, preset and tune.
#pragma once

#include <string>
#include <vector>

#include "cli/output.hpp"
#include "cli/output_sink.hpp"
#include "load/read_in_order.hpp"

namespace corvalin::cli {

class ProgressLine;

struct SheetOptions {
  Format format = Format::excel;     // excel (TAB rows), csv or json
  std::vector<std::string> keys;     // --keys: more columns
  bool rows = true;                  // false: the summary alone
  bool summary = false;              // --summary
  bool summary_on_terminal = false;  // standard output is a terminal
  bool recursive = false;
  load::ReadOptions read;
  ProgressLine* progress = nullptr;
};

// The header row (TAB and CSV), the rows in walk order, then the summary:
// on standard error behind rows, as the output itself without them. Files
// that cannot be read and folders that cannot be listed have their failed
// row and are also reported on standard error. Returns the exit status: 1
// when any failed.
[[nodiscard]] int run_sheet(StandardOutput& out, const std::vector<std::string>& paths,
                            const SheetOptions& options);

}  // namespace corvalin::cli
