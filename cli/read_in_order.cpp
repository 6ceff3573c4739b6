#include "cli/read_in_order.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <iostream>
#include <memory>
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

// The window of jobs in flight: slot seq % size holds job seq. Workers claim
// jobs by a counter and mark them done by a flag each, so that a read from
// the page cache, a few microseconds, is not outweighed by taking turns at a
// lock; the lock is taken only to wake the caller waiting on the head of the line.
class Pool {
 public:
  Pool(unsigned threads, std::size_t window, const std::function<void(ReadJob&)>& prepare)
      : slots_(window), ready_(new std::atomic<bool>[window]), prepare_(prepare) {
    for (std::size_t i = 0; i < window; ++i) ready_[i].store(false, std::memory_order_relaxed);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
  }
  ~Pool() {
    stopping_.store(true);
    // A change of the count wakes the idle workers, who then see the stop.
    submitted_.fetch_add(1);
    submitted_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  [[nodiscard]] std::size_t window() const { return slots_.size(); }

  // seq is the count submitted so far.
  void submit(std::size_t seq, WalkItem item) {
    slots_[seq % slots_.size()] = ReadJob{std::move(item), {}, {}, {}};
    submitted_.store(seq + 1);
    submitted_.notify_one();
  }

  // The job seq once it is done; calls tick while waiting.
  ReadJob& wait(std::size_t seq, ProgressLine* progress) {
    const std::size_t slot = seq % slots_.size();
    std::atomic<bool>& ready = ready_[slot];
    if (!ready.load()) {
      waiting_for_.store(seq);
      std::unique_lock lock(mutex_);
      while (!ready.load()) {
        done_.wait_for(lock, std::chrono::milliseconds(200));
        if (progress) {
          lock.unlock();
          progress->tick(false);
          lock.lock();
        }
      }
      waiting_for_.store(no_one);
    }
    ready.store(false);
    return slots_[slot];
  }

 private:
  static constexpr std::size_t no_one = static_cast<std::size_t>(-1);

  void work() {
    while (true) {
      std::size_t seq = claimed_.load();
      const std::size_t have = submitted_.load();
      if (stopping_.load()) return;
      if (seq >= have) {
        submitted_.wait(have);
        continue;
      }
      if (!claimed_.compare_exchange_weak(seq, seq + 1)) continue;
      const std::size_t slot = seq % slots_.size();
      read_job(slots_[slot], prepare_);
      ready_[slot].store(true);
      if (waiting_for_.load() == seq) {
        const std::lock_guard lock(mutex_);
        done_.notify_one();
      }
    }
  }

  std::vector<ReadJob> slots_;
  std::unique_ptr<std::atomic<bool>[]> ready_;
  const std::function<void(ReadJob&)>& prepare_;
  std::atomic<std::size_t> submitted_{0};
  std::atomic<std::size_t> claimed_{0};
  std::atomic<std::size_t> waiting_for_{no_one};
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable done_;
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
  // overlap (10,000 files, each open delayed 1 ms, on 2 processors: 1.57 s
  // with 8 threads, 0.57 s with 32), and from the page cache more threads
  // cost little (100,000 files: 0.76 s with 8, 0.75 s with 32).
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

#if defined(__GLIBC__)
  // The C library gives threads heaps of their own; the rows that workers
  // make and this thread frees, spread over many heaps, made memory grow with
  // the count of files (32 threads: 14 to 38 MB at 100,000 files, 55 MB at a
  // million). Two heaps keep it flat (7 MB) at no cost in time.
  // NOLINTNEXTLINE(concurrency-mt-unsafe): under the heaps' lock; binds only heaps made later
  mallopt(M_ARENA_MAX, 2);
#endif
  // Enough jobs in flight to keep every thread busy while the head of the
  // line waits for a slow file.
  Pool pool(options.jobs, std::max<std::size_t>(64, std::size_t{options.jobs} * 16), prepare);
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
