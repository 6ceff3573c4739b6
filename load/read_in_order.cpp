#include "load/read_in_order.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "core/io_error.hpp"
#include "core/sheet.hpp"
#include "net/url_name.hpp"

namespace corvalin::load {
namespace {

// A walked file's folder was listed a moment ago: a path that no longer
// leads to the file because the folder has gone says so, rather than that
// the name is wrong.
std::string walked_read_error(const WalkItem& item, const IoError& error) {
  if (item.named || error.code() != io_code::invalid_filename) return error.what();
  const std::size_t slash = item.path.find_last_of("/\\");
  if (slash == std::string::npos || file_identity(item.path.substr(0, slash + 1))) {
    return error.what();
  }
  return "folder vanished while read";
}

void read_job(ReadJob& job, const ReadOptions& options, const Prepare& prepare,
              std::size_t worker) {
  if (job.item.kind != WalkItem::Kind::file) return;
  try {
    if (job.item.named && job.item.path == "-") {
      // A usage rule lets "-" be named once: one worker reads it.
      job.settings = read_standard_input(options.load);
    } else if (job.item.named && net::is_url(job.item.path)) {
      const NamedSource source(std::move(job.item.path));
      job.item.path = source.shown();
      job.settings = read_named(source, options.load);
    } else {
      job.settings = read_settings(job.item.path);
    }
  } catch (const IoError& error) {
    job.error = walked_read_error(job.item, error);
    return;
  } catch (const std::exception& error) {
    job.error = error.what();
    return;
  }
  if (prepare && !not_media(job)) prepare(job, worker);
}

bool stopped(const ReadOptions& options) {
  return options.load.stop && options.load.stop->load();
}

// The window of jobs in flight: slot seq % size holds job seq. Everything is
// under one lock, taken once per job by a worker (to hand the job back and
// claim the next) and once per run of finished jobs by the caller. Idle
// workers and the caller sleep on condition variables.
//
// The caller, while the head of the line is not done, reads the first job no
// worker has taken itself, and workers are woken only when files are slow:
// when a read of its own took the caller long, or it has to wait for a
// worker's. Files
// from the page cache are read in microseconds, less than it takes to wake a
// thread, so a pool that woke its workers for them cost several times the
// CPU time of one thread (64 threads on 15 processors: 3.4 times) and was
// slower; files that keep a reader waiting (a slow disk, a network share)
// wake more workers, up to all of them.
class Pool {
 public:
  Pool(unsigned threads, std::size_t window, const ReadOptions& options, const Prepare& prepare)
      : slots_(window), ready_(window, 0), options_(options), prepare_(prepare) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this, i] { work(i); });
  }
  ~Pool() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  [[nodiscard]] std::size_t window() const { return slots_.size(); }

  // Items for the jobs from the count submitted so far on, in one turn at the lock.
  void submit(std::vector<WalkItem>& items) {
    if (items.empty()) return;
    {
      const std::lock_guard lock(mutex_);
      for (WalkItem& item : items) {
        slots_[submitted_ % slots_.size()] = ReadJob{std::move(item), {}, {}, {}};
        ++submitted_;
      }
      wake_wanted();
    }
    items.clear();
  }

  // Job seq done, by a worker or here; returns how many jobs from seq on
  // are done, at least one, which the caller then owns until it submits again.
  std::size_t wait(std::size_t seq) {
    std::unique_lock lock(mutex_);
    while (!ready_[seq % slots_.size()]) {
      if (claimed_ < submitted_) {
        // The first job nobody has taken (the head itself, or one behind the
        // head a worker reads): read here rather than wait.
        const std::size_t next = claimed_++;
        lock.unlock();
        const auto start = std::chrono::steady_clock::now();
        read_job(slots_[next % slots_.size()], options_, prepare_, threads_.size());
        const auto now = std::chrono::steady_clock::now();
        if (options_.tick && now - ticked_ >= std::chrono::milliseconds(200)) {
          ticked_ = now;
          options_.tick(false);
        }
        lock.lock();
        ready_[next % slots_.size()] = 1;
        if (now - start > slow_read) want_one_more();
        continue;
      }
      // Every job is taken and a worker reads the head: when that is slow,
      // one more for the jobs to come.
      waiting_for_ = seq;
      const auto start = std::chrono::steady_clock::now();
      const bool timed_out =
          done_.wait_for(lock, std::chrono::milliseconds(200)) == std::cv_status::timeout;
      if (std::chrono::steady_clock::now() - start > slow_read) want_one_more();
      if (timed_out && options_.tick) {
        lock.unlock();
        options_.tick(false);
        lock.lock();
      }
    }
    waiting_for_ = no_one;
    std::size_t count = 0;
    while (count < slots_.size() && seq + count < claimed_ &&
           ready_[(seq + count) % slots_.size()]) {
      ready_[(seq + count) % slots_.size()] = 0;
      ++count;
    }
    return count;
  }

  [[nodiscard]] ReadJob& job(std::size_t seq) { return slots_[seq % slots_.size()]; }

 private:
  static constexpr std::size_t no_one = static_cast<std::size_t>(-1);

  // A read longer than this is a slow file's: a disk that seeks, a network
  // share. One from the page cache takes a few microseconds.
  static constexpr std::chrono::microseconds slow_read{500};

  // Under the lock: the workers wanted awake, as many as there are jobs for.
  void wake_wanted() {
    while (threads_.size() - idle_ + waking_ < wanted_ && waking_ < idle_ &&
           claimed_ + waking_ < submitted_) {
      ++waking_;
      work_.notify_one();
    }
  }
  void want_one_more() {
    wanted_ = std::min(wanted_ + 1, threads_.size());
    wake_wanted();
  }

  void work(std::size_t worker) {
    std::unique_lock lock(mutex_);
    while (true) {
      if (stopping_) return;
      if (claimed_ == submitted_) {
        // Ahead of the caller: one worker fewer is enough for these files.
        if (wanted_ > 0) --wanted_;
        ++idle_;
        work_.wait(lock);
        --idle_;
        if (waking_ > 0) --waking_;
        continue;
      }
      const std::size_t seq = claimed_++;
      lock.unlock();
      read_job(slots_[seq % slots_.size()], options_, prepare_, worker);
      lock.lock();
      ready_[seq % slots_.size()] = 1;
      if (waiting_for_ == seq) done_.notify_one();
    }
  }

  std::vector<ReadJob> slots_;
  std::vector<char> ready_;
  const ReadOptions& options_;
  const Prepare& prepare_;
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::size_t submitted_ = 0;
  std::size_t claimed_ = 0;
  std::size_t idle_ = 0;
  std::size_t waking_ = 0;  // notified, not yet awake
  std::chrono::steady_clock::time_point ticked_ = std::chrono::steady_clock::now();
  std::size_t wanted_ = 0;  // workers to keep awake while there are jobs
  std::size_t waiting_for_ = no_one;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

bool not_media(const ReadJob& job) {
  return job.settings && corvalin::not_media(job.item.named, *job.settings);
}

unsigned default_jobs() {
  // Most of a small file's time is its open: on a network share many opens
  // overlap (10,000 files, each open delayed 1 ms, on 2 processors: 1.57 s
  // with 8 threads, 0.57 s with 32), and from the page cache more threads
  // cost little (100,000 files: 0.76 s with 8, 0.75 s with 32).
  return std::clamp(std::thread::hardware_concurrency() * 16, 16u, 64u);
}

bool read_in_order(FolderWalk& walk, const ReadOptions& options, const Prepare& prepare,
                   const std::function<void(ReadJob&)>& consume) {
  if (stopped(options)) return false;
  std::optional<WalkItem> first = walk.next();
  if (!first) return true;
  std::optional<WalkItem> second = walk.next();
  if (!second || options.jobs <= 1) {
    // One file, or one thread: no pool to start, which a single answer
    // would wait for.
    for (std::optional<WalkItem> item = std::move(first); item;
         item = second ? std::exchange(second, std::nullopt) : walk.next()) {
      if (stopped(options)) return false;
      ReadJob job{std::move(*item), {}, {}, {}};
      read_job(job, options, prepare, 0);
      consume(job);
      if (options.tick) options.tick(true);
    }
    return true;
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
  Pool pool(options.jobs, std::max<std::size_t>(64, std::size_t{options.jobs} * 16), options,
            prepare);
  std::vector<WalkItem> items;
  items.push_back(std::move(*first));
  items.push_back(std::move(*second));
  std::size_t submitted = 2;
  std::size_t consumed = 0;
  pool.submit(items);
  bool walked = false;
  while (true) {
    // The window is filled again once half of it is free: workers are woken
    // for many jobs at a time, not one by one.
    if (!walked && submitted - consumed <= pool.window() / 2) {
      while (submitted - consumed < pool.window()) {
        std::optional<WalkItem> item = walk.next();
        if (!item) {
          walked = true;
          break;
        }
        items.push_back(std::move(*item));
        ++submitted;
      }
      pool.submit(items);
    }
    if (consumed == submitted) return true;
    if (stopped(options)) return false;
    for (std::size_t done = pool.wait(consumed); done > 0; --done) {
      ReadJob& job = pool.job(consumed);
      consume(job);
      job = ReadJob{};
      ++consumed;
      if (options.tick) options.tick(true);
    }
  }
}

}  // namespace corvalin::load
