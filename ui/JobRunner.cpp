#include "ui/JobRunner.hpp"

#include <exception>
#include <utility>

#include "platform/main_thread.hpp"

// The runner's state as the window's thread sees it. Workers hold it too, but
// touch only `post`, which never changes; the rest is read and written on the
// window's thread alone, by the runner and by the callbacks posted there.
struct JobRunner::Job::Shared {
  JobRunner::Post post;
  unsigned latest = 0;
  bool busy = false;
  bool alive = true;

  [[nodiscard]] bool Current(unsigned generation) const { return alive && latest == generation; }
};

JobRunner::Job::Job(std::shared_ptr<Shared> shared, unsigned generation, std::stop_token stop)
    : shared_(std::move(shared)), generation_(generation), stop_(std::move(stop)) {}

void JobRunner::Job::Post(std::function<void()> step) const {
  shared_->post([shared = shared_, generation = generation_, step = std::move(step)] {
    if (shared->Current(generation)) step();
  });
}

JobRunner::JobRunner(Post post) : shared_(std::make_shared<Job::Shared>()) {
  shared_->post = post ? std::move(post) : Post(platform::PostToMainThread);
}

JobRunner::~JobRunner() {
  StopAndJoin();
}

// Callbacks still queued find the runner gone; every worker stops at its
// next step, and is waited for here, so none posts after the window.
void JobRunner::StopAndJoin() {
  shared_->alive = false;
  shared_->busy = false;
  for (Worker& worker : workers_) worker.thread.request_stop();
  workers_.clear();
}

void JobRunner::Start(Work work) {
  Cancel();
  JoinEnded();
  const unsigned generation = ++shared_->latest;
  shared_->busy = true;
  auto ended = std::make_shared<std::atomic<bool>>(false);
  workers_.push_back({std::jthread([shared = shared_, generation, work = std::move(work),
                                    ended](std::stop_token stop) {
                        Job job(shared, generation, std::move(stop));
                        std::function<void()> finish;
                        try {
                          finish = work(job);
                        } catch (...) {
                          finish = [error = std::current_exception()] {
                            std::rethrow_exception(error);
                          };
                        }
                        shared->post([shared, generation, finish = std::move(finish)] {
                          if (!shared->Current(generation)) return;
                          shared->busy = false;
                          if (finish) finish();
                        });
                        *ended = true;
                      }),
                      ended});
}

void JobRunner::Cancel() {
  if (!workers_.empty()) workers_.back().thread.request_stop();
  ++shared_->latest;
  shared_->busy = false;
}

void JobRunner::Stop() {
  if (!workers_.empty()) workers_.back().thread.request_stop();
}

bool JobRunner::Busy() const {
  return shared_->busy;
}

// A worker that has ended is joined at once; one still stopping is left for
// a later start or the destructor.
void JobRunner::JoinEnded() {
  std::erase_if(workers_, [](const Worker& worker) { return worker.ended->load(); });
}
