// The sheet of a collection, read as corvalin-cli --sheet and the sheet
// window both read it: walk -> read -> row -> summary, the rows handed on in
// batches in walk order.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/sheet.hpp"
#include "load/read_in_order.hpp"

namespace corvalin::load {

struct SheetScanOptions {
  std::vector<std::string> keys;  // more columns (sheet_columns)
  bool recursive = true;          // walk the folders among the roots
  ReadOptions read;               // threads, progress, URLs, the stop flag
  // A batch goes on after this many rows or this much time, whichever first.
  std::size_t batch_rows = 512;
  std::chrono::milliseconds batch_time{100};
};

// A file that could not be read or a folder that could not be listed. Its
// row (sheet_failed_row) stands among the batch's rows.
struct SheetFailure {
  std::string path;
  std::string message;
  std::size_t row = 0;  // the index of its row in the batch's rows
};

// What the scan hands on since the last batch, in walk order, and the counts
// so far. Rows and failures may be moved from.
struct SheetBatch {
  std::vector<std::vector<std::string>> rows;
  std::vector<SheetFailure> failures;
  const SheetSummary* summary = nullptr;
  std::chrono::steady_clock::duration elapsed{};
  bool finished = false;  // the last batch
  bool stopped = false;   // the last batch, the stop flag having ended the scan
};

// Scans roots: one row per media file (sheet_row with options.keys) and per
// failure (sheet_failed_row), every file counted once in the summary
// (repeated ones as such). Calls on_batch
// on the calling thread, at least once, the last time with finished set.
// Exceptions from on_batch end the scan. Returns the summary.
SheetSummary scan_sheet(const std::vector<std::string>& roots, const SheetScanOptions& options,
                        const std::function<void(SheetBatch&)>& on_batch);

}  // namespace corvalin::load
