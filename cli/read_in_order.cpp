#include "cli/read_in_order.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <iostream>
#include <mutex>
#include <thread>
#include <utility>

#include "cli/load_source.hpp"
#include "cli/path_quoting.hpp"
#include "cli/progress_line.hpp"
#include "core/sheet.hpp"

namespace corvalin::cli {
namespace {

void read_job(ReadJob& job, const std::function<void(ReadJob&)>& prepare) {
  if (job.item.kind != WalkItem::Kind::file) return;
  try {
    job.settings = read_named(job.item.path);
  } catch (const std::exception& error) {
    job.error = error.what();
    return;
  }
  if (prepare && !not_media(job)) prepare(job);
}

// The window of jobs in flight: slot seq % size holds job seq.
class Pool {
 public:
  Pool(unsigned threads, std::size_t window, const std::function<void(ReadJob&)>& prepare)
      : slots_(window), ready_(window, false), prepare_(prepare) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
  }
  ~Pool() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  [[nodiscard]] std::size_t window() const { return slots_.size(); }

  void submit(std::size_t seq, WalkItem item) {
    ReadJob& job = slots_[seq % slots_.size()];
    job = ReadJob{std::move(item), {}, {}, {}};
    const std::lock_guard lock(mutex_);
    if (job.item.kind == WalkItem::Kind::file) {
      queue_.push_back(seq);
      work_ready_.notify_one();
    } else {
      ready_[seq % slots_.size()] = true;
    }
  }

  // The job seq once it is done; calls tick while waiting.
  ReadJob& wait(std::size_t seq, ProgressLine* progress) {
    const std::size_t slot = seq % slots_.size();
    std::unique_lock lock(mutex_);
    while (!ready_[slot]) {
      done_.wait_for(lock, std::chrono::milliseconds(200));
      if (progress) {
        lock.unlock();
        progress->tick(false);
        lock.lock();
      }
    }
    ready_[slot] = false;
    return slots_[slot];
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    while (true) {
      work_ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      const std::size_t seq = queue_.front();
      queue_.pop_front();
      lock.unlock();
      read_job(slots_[seq % slots_.size()], prepare_);
      lock.lock();
      ready_[seq % slots_.size()] = true;
      done_.notify_one();
    }
  }

  std::vector<ReadJob> slots_;
  std::vector<bool> ready_;
  const std::function<void(ReadJob&)>& prepare_;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable done_;
  std::deque<std::size_t> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

bool not_media(const ReadJob& job) {
  return job.settings && corvalin::not_media(job.item.named, *job.settings);
}

void report_file_error(StandardOutput& out, ProgressLine* progress, const std::string& path,
                       const std::string& message) {
  out.flush();
  if (progress) progress->clear();
  std::cerr << "corvalin-cli: " << source_in_message(path) << ": " << message << std::endl;
}

unsigned default_jobs() {
  // Most of a small file's time is its open: on a network share many opens
  // overlap (10,000 files, each open delayed 1 ms, on 2 processors: 6.1 s
  // with 8 threads, 1.75 s with 32), and from the page cache more threads
  // cost little.
  return std::clamp(std::thread::hardware_concurrency() * 16, 16u, 64u);
}

void read_in_order(FolderWalk& walk, const ReadOptions& options,
                   const std::function<void(ReadJob&)>& prepare,
                   const std::function<void(ReadJob&)>& consume) {
  std::optional<WalkItem> first = walk.next();
  if (!first) return;
  std::optional<WalkItem> second = walk.next();
  if (!second || options.jobs <= 1) {
    // One file, or one thread: no pool to start, which a single answer
    // would wait for.
    for (std::optional<WalkItem> item = std::move(first); item;
         item = second ? std::exchange(second, std::nullopt) : walk.next()) {
      ReadJob job{std::move(*item), {}, {}, {}};
      read_job(job, prepare);
      consume(job);
      if (options.progress) options.progress->tick();
    }
    return;
  }

  // Enough jobs in flight to keep every thread busy while the head of the
  // line waits for a slow file.
  Pool pool(options.jobs, std::max<std::size_t>(64, options.jobs * 16), prepare);
  std::size_t submitted = 0;
  std::size_t consumed = 0;
  pool.submit(submitted++, std::move(*first));
  pool.submit(submitted++, std::move(*second));
  bool walked = false;
  while (true) {
    while (!walked && submitted - consumed < pool.window()) {
      std::optional<WalkItem> item = walk.next();
      if (!item) {
        walked = true;
        break;
      }
      pool.submit(submitted++, std::move(*item));
    }
    if (consumed == submitted) break;
    ReadJob& job = pool.wait(consumed, options.progress);
    consume(job);
    job = ReadJob{};
    ++consumed;
    if (options.progress) options.progress->tick();
  }
}

}  // namespace corvalin::cli
