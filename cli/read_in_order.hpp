// Reads the files of a walk on a bounded pool of threads and hands each
// result back on the calling thread in walk order: the output of many files
// is the same whatever the number of threads, and memory holds a fixed window
// of results, however many files there are.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/output_sink.hpp"
#include "core/folder_walk.hpp"
#include "core/settings_source.hpp"

namespace corvalin::cli {

struct ReadJob {
  WalkItem item;
  std::optional<FileSettings> settings;  // read
  std::string error;                     // or why reading failed
  std::vector<std::string> row;          // what the mode made of it on the worker
};

// A file found in a folder whose first bytes show neither a stream nor a
// known container: left out without a message.
[[nodiscard]] bool not_media(const ReadJob& job);

// What a run shows while it goes: called on the calling thread between results.
class ProgressLine;

struct ReadOptions {
  unsigned jobs = 1;  // threads reading at once
  ProgressLine* progress = nullptr;
};

// "corvalin-cli: PATH: MESSAGE" on standard error, after what standard
// output holds so far and with the progress line out of the way.
void report_file_error(StandardOutput& out, ProgressLine* progress, const std::string& path,
                       const std::string& message);

// The default number of threads: reads of small files mostly wait on the
// disk or the network, so many per processor.
[[nodiscard]] unsigned default_jobs();

// Walks walk; reads every file item on a worker (read_settings, then
// `prepare`, which may fill row), and calls `consume` with each item in walk
// order on the calling thread. A single file is read on the calling thread.
// Exceptions from consume end the run (the workers are joined first).
void read_in_order(FolderWalk& walk, const ReadOptions& options,
                   const std::function<void(ReadJob&)>& prepare,
                   const std::function<void(ReadJob&)>& consume);

}  // namespace corvalin::cli
