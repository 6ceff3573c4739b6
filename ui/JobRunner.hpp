// Work off a window's thread, owned by that window. Each job runs on a thread
// of its own with a stop token that its every long step checks; what it hands
// back runs on the window's thread, and only while it is still the latest job
// the runner started and the runner lives. The destructor stops every job and
// joins it: no thread outlives its window, none is detached.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

class JobRunner {
 public:
  // Takes a callback to the window's thread, from any thread, in order.
  using Post = std::function<void(std::function<void()>)>;

  // What a job's work has on its thread.
  class Job {
   public:
    [[nodiscard]] const std::stop_token& StopToken() const { return stop_; }
    [[nodiscard]] bool Stopped() const { return stop_.stop_requested(); }
    // Runs step on the window's thread while this job is the latest (a
    // progress line, a batch of rows); dropped otherwise.
    void Post(std::function<void()> step) const;

   private:
    friend class JobRunner;
    struct Shared;
    Job(std::shared_ptr<Shared> shared, unsigned generation, std::stop_token stop);
    std::shared_ptr<Shared> shared_;
    unsigned generation_;
    std::stop_token stop_;
  };

  // Runs on the job's thread; returns what the window's thread does with the
  // result (may be empty). What it throws is rethrown on the window's thread,
  // where the application's error box shows it.
  using Work = std::function<std::function<void()>(Job&)>;

  // post: platform::PostToMainThread when empty.
  explicit JobRunner(Post post = {});
  ~JobRunner();
  JobRunner(const JobRunner&) = delete;
  JobRunner& operator=(const JobRunner&) = delete;

  // Starts work; the job before it is stopped and what it hands back dropped.
  // The window's thread only, as are the others.
  void Start(Work work);
  // Stops the latest job and drops what it hands back.
  void Cancel();
  // Asks the latest job to stop at its next step; what it hands back on the
  // way there (a last progress line) still comes.
  void Stop();
  // Stops every job and waits for their threads; nothing they hand back comes
  // any more. The destructor does it too.
  void StopAndJoin();
  // Whether the latest job has yet to hand back its result.
  [[nodiscard]] bool Busy() const;

 private:
  struct Worker {
    std::jthread thread;
    std::shared_ptr<std::atomic<bool>> ended;
  };
  void JoinEnded();

  std::shared_ptr<Job::Shared> shared_;
  std::vector<Worker> workers_;
};
