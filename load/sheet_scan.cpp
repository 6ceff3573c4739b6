#include "load/sheet_scan.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace corvalin::load {
namespace {

using Clock = std::chrono::steady_clock;

// The files of a collection often hold the very same settings (a season
// encoded with one command): each worker keeps the rows of the last few
// settings it explained and changes only the path.
using RecentRows = std::unordered_map<std::string, std::vector<std::string>>;

// Explaining the settings is the costly part, done on the worker.
void make_row(ReadJob& job, const std::vector<std::string>& keys, RecentRows& recent) {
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
  job.row = sheet_row(job.item.path, settings, facts, keys);
  if (recent.size() >= 64) recent.clear();
  recent.emplace(std::move(key), job.row);
}

}  // namespace

SheetSummary scan_sheet(const std::vector<std::string>& roots, const SheetScanOptions& options,
                        const std::function<void(SheetBatch&)>& on_batch) {
  SheetSummary summary;
  SheetBatch batch;
  batch.summary = &summary;
  const Clock::time_point start = Clock::now();
  Clock::time_point sent = start;
  const auto send = [&](bool finished, bool stopped) {
    const Clock::time_point now = Clock::now();
    batch.elapsed = now - start;
    batch.finished = finished;
    batch.stopped = stopped;
    on_batch(batch);
    batch.rows.clear();
    batch.failures.clear();
    sent = now;
  };
  const auto fail = [&](std::string path, std::string message) {
    batch.rows.push_back(sheet_failed_row(path, message, options.keys));
    batch.failures.push_back({std::move(path), std::move(message), batch.rows.size() - 1});
    summary.add_failed();
  };
  const auto due = [&] { return Clock::now() - sent >= options.batch_time; };

  ReadOptions read = options.read;
  read.tick = [&](bool done) {
    if (options.read.tick) options.read.tick(done);
    // A slow file holds the line up: what came before it goes on meanwhile.
    if (!done && !batch.rows.empty() && due()) send(false, false);
  };
  std::vector<RecentRows> recent(options.read.jobs + 1);
  const auto prepare = [&](ReadJob& job, std::size_t worker) {
    make_row(job, options.keys, recent[worker]);
  };
  const auto consume = [&](ReadJob& job) {
    if (job.item.kind == WalkItem::Kind::repeated) {
      summary.add_repeated();
      return;
    }
    if (job.item.kind == WalkItem::Kind::folder_error) {
      fail(std::move(job.item.path), std::move(job.item.message));
    } else if (!job.settings) {
      fail(std::move(job.item.path), std::move(job.error));
    } else if (not_media(job)) {
      summary.add_skipped();
    } else {
      summary.add(job.row);
      batch.rows.push_back(std::move(job.row));
    }
    if (batch.rows.size() >= options.batch_rows || due()) send(false, false);
  };
  FolderWalk walk(roots, options.recursive);
  const bool whole = read_in_order(walk, read, prepare, consume);
  send(true, !whole);
  return summary;
}

}  // namespace corvalin::load
