#include "cli/sheet_mode.hpp"

#include <iostream>

#include "cli/progress_line.hpp"
#include "cli/report.hpp"
#include "core/sheet.hpp"
#include "core/sheet_json.hpp"
#include "load/sheet_scan.hpp"

namespace corvalin::cli {

int run_sheet(StandardOutput& out, const std::vector<std::string>& paths,
              const SheetOptions& options) {
  const std::vector<SheetColumn> columns = sheet_columns(options.keys);
  if (options.rows && options.format != Format::json) {
    const std::vector<std::string> names = column_names(columns);
    out.write(options.format == Format::csv ? sheet_csv_row(names) : sheet_tab_row(names));
  }
  ProgressLine* progress = options.progress;
  // On a terminal the rows and the progress line share the screen: each row
  // goes out whole, after the line is taken away.
  const bool rows_share_terminal = progress && options.summary_on_terminal;

  int status = 0;
  const auto write_row = [&](const std::vector<std::string>& row) {
    switch (options.format) {
      case Format::json:
        out.write(sheet_json_row(row, options.keys));
        break;
      case Format::csv:
        out.write(sheet_csv_row(row));
        break;
      default:
        out.write(sheet_tab_row(row));
        break;
    }
    if (rows_share_terminal) {
      progress->clear();
      out.flush();
    }
  };
  load::SheetScanOptions scan;
  scan.keys = options.keys;
  scan.recursive = options.recursive;
  scan.read = options.read;
  const auto on_batch = [&](load::SheetBatch& batch) {
    // A failure is told on standard error as before its row was in the
    // sheet, for the scripts that read it there.
    auto failure = batch.failures.begin();
    for (std::size_t row = 0; row < batch.rows.size(); ++row) {
      if (failure != batch.failures.end() && failure->row == row) {
        report_file_error(out, progress, failure->path, failure->message);
        status = 1;
        ++failure;
      }
      if (options.rows) write_row(batch.rows[row]);
    }
  };
  const SheetSummary summary = load::scan_sheet(paths, scan, on_batch);
  if (progress) progress->clear();

  if (!options.rows) {
    out.write(summary.text());
  } else if (options.summary || options.summary_on_terminal) {
    out.flush();
    std::cerr << summary.text() << std::flush;
  }
  return status;
}

}  // namespace corvalin::cli
