#include "cli/sheet_mode.hpp"

#include <algorithm>
#include <iostream>
#include <unordered_map>

#include "cli/progress_line.hpp"
#include "core/json_writer.hpp"
#include "core/sheet.hpp"

namespace corvalin::cli {
namespace {

void append_cell(std::string& out, const std::string& cell, bool numeric) {
  if (cell.empty()) {
    out += "null";
  } else if (numeric && cell.size() < 19 &&
             cell.find_first_not_of("0123456789") == std::string::npos) {
    // A JSON number has no leading zeros.
    const std::size_t digits = std::min(cell.find_first_not_of('0'), cell.size() - 1);
    out.append(cell, digits);
  } else {
    json::append_string(out, cell);
  }
}

}  // namespace

std::string sheet_json_row(const std::vector<std::string>& cells,
                           const std::vector<std::string>& keys) {
  static const std::vector<SheetColumn> fixed = sheet_columns({});
  std::string object = "{";
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    json::append_key(object, fixed[i].name, i == 0);
    append_cell(object, cells[i], fixed[i].numeric);
  }
  if (!keys.empty()) {
    json::append_key(object, "keys");
    object += '{';
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // A key given twice is one name of the object, as a JSON reader keeps it.
      if (std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(i), keys[i]) !=
          keys.begin() + static_cast<std::ptrdiff_t>(i)) {
        continue;
      }
      json::append_key(object, keys[i], i == 0);
      append_cell(object, cells[fixed.size() + i], false);
    }
    object += '}';
  }
  object += "}\n";
  return object;
}

int run_sheet(StandardOutput& out, const std::vector<std::string>& paths,
              const SheetOptions& options) {
  const std::vector<SheetColumn> columns = sheet_columns(options.keys);
  if (options.rows && options.format != Format::json) {
    const std::vector<std::string> names = column_names(columns);
    out.write(options.format == Format::csv ? sheet_csv_row(names) : sheet_tab_row(names));
  }
  ProgressLine* progress = options.read.progress;
  // On a terminal the rows and the progress line share the screen: each row
  // goes out whole, after the line is taken away.
  const bool rows_share_terminal = progress && options.summary_on_terminal;

  SheetSummary summary;
  int status = 0;
  FolderWalk walk(paths, options.recursive);
  const auto prepare = [&](ReadJob& job) {
    // Explaining the settings is the costly part, done here on the worker.
    // The files of a collection often hold the very same settings (a season
    // encoded with one command): each worker keeps the rows of the last few
    // settings it explained and changes only the path.
    thread_local std::unordered_map<std::string, std::vector<std::string>> recent;
    const FileSettings& settings = *job.settings;
    const StreamFacts* facts = settings.facts ? &*settings.facts : nullptr;
    // The row depends on the settings, where they were found and the facts
    // the row shows (bit depth, size).
    std::string key = settings.text;
    key += '\0';
    key += describe_source(settings.source);
    if (facts) {
      key += '\0';
      key += std::to_string(facts->bit_depth_luma) + ' ' + std::to_string(facts->width) + ' ' +
             std::to_string(facts->height);
    }
    if (const auto found = recent.find(key); found != recent.end()) {
      job.row = found->second;
      job.row[sheet_column::path] = job.item.path;
      return;
    }
    job.row = sheet_row(job.item.path, settings, facts, options.keys);
    if (recent.size() >= 64) recent.clear();
    recent.emplace(std::move(key), job.row);
  };
  const auto consume = [&](ReadJob& job) {
    switch (job.item.kind) {
      case WalkItem::Kind::repeated:
        summary.add_repeated();
        return;
      case WalkItem::Kind::folder_error:
        report_file_error(out, progress, job.item.path, job.item.message);
        summary.add_failed();
        status = 1;
        return;
      case WalkItem::Kind::file:
        break;
    }
    if (!job.settings) {
      report_file_error(out, progress, job.item.path, job.error);
      summary.add_failed();
      status = 1;
      return;
    }
    if (not_media(job)) {
      summary.add_skipped();
      return;
    }
    summary.add(job.row);
    if (!options.rows) return;
    switch (options.format) {
      case Format::json:
        out.write(sheet_json_row(job.row, options.keys));
        break;
      case Format::csv:
        out.write(sheet_csv_row(job.row));
        break;
      default:
        out.write(sheet_tab_row(job.row));
        break;
    }
    if (rows_share_terminal) {
      progress->clear();
      out.flush();
    }
  };
  read_in_order(walk, options.read, prepare, consume);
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
