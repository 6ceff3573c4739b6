// Reads the files of a walk on a bounded pool of threads and hands each
// result back on the calling thread in walk order: the output of many files
// is the same whatever the number of threads, and memory holds a fixed window
// of results, however many files there are. Threads with nothing to do sleep.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/folder_walk.hpp"
#include "core/settings_source.hpp"
#include "load/named_source.hpp"

namespace corvalin::load {

struct ReadJob {
  // item.path as shown: a URL named by the user without its credentials.
  WalkItem item;
  std::optional<FileSettings> settings;  // read
  std::string error;                     // or why reading failed
  std::vector<std::string> row;          // what the caller made of it on the worker
};

// A file found in a folder whose first bytes show neither a stream nor a
// known container: left out without a message.
[[nodiscard]] bool not_media(const ReadJob& job);

struct ReadOptions {
  unsigned jobs = 1;  // threads reading at once
  // Called on the calling thread after each result (true) and, while it
  // waits for a slow one, every 200 ms (false). May be empty.
  std::function<void(bool done)> tick;
  // URLs named in the walk's roots, and the stop flag: once it is set, no
  // more items are handed back.
  LoadOptions load;
};

// The default number of threads: reads of small files mostly wait on the
// disk or the network, so many per processor.
[[nodiscard]] unsigned default_jobs();

// What the caller makes of a file read, on the thread that read it: its job,
// and the reader's number, at most ReadOptions::jobs (for state of its own).
using Prepare = std::function<void(ReadJob&, std::size_t worker)>;

// Walks walk; reads every file item on a worker or the calling thread (read_named, then
// `prepare`, which may fill row, for media only), and calls `consume` with
// each item in walk order on the calling thread. A single file is read on
// the calling thread. Exceptions from consume end the run (the workers are
// joined first). Returns false when the stop flag ended it.
bool read_in_order(FolderWalk& walk, const ReadOptions& options, const Prepare& prepare,
                   const std::function<void(ReadJob&)>& consume);

}  // namespace corvalin::load
