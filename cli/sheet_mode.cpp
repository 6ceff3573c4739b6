#include "cli/sheet_mode.hpp"

#include <nlohmann/json.hpp>

#include <iostream>
#include <unordered_map>

#include "cli/progress_line.hpp"
#include "core/sheet.hpp"

namespace corvalin::cli {
namespace {

nlohmann::ordered_json cell_json(const std::string& cell, bool numeric) {
  if (cell.empty()) return nullptr;
  if (numeric && cell.size() < 19 && cell.find_first_not_of("0123456789") == std::string::npos) {
    return std::stoll(cell);
  }
  return latin1_to_utf8(cell);
}

}  // namespace

std::string sheet_json_row(const std::vector<std::string>& cells,
                           const std::vector<std::string>& keys) {
  static const std::vector<SheetColumn> fixed = sheet_columns({});
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    object[fixed[i].name] = cell_json(cells[i], fixed[i].numeric);
  }
  if (!keys.empty()) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      values[latin1_to_utf8(keys[i])] = cell_json(cells[fixed.size() + i], false);
    }
    object["keys"] = std::move(values);
  }
  return object.dump() + "\n";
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
    std::string key = job.settings->text;
    key += '\0';
    key += describe_source(job.settings->source);
    if (const auto found = recent.find(key); found != recent.end()) {
      job.row = found->second;
      job.row[sheet_column::path] = job.item.path;
      return;
    }
    job.row = sheet_row(job.item.path, *job.settings, nullptr, options.keys);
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
