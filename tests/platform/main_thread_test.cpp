/*
 * Posts callbacks with PostToMainThread, from a worker thread and from the window thread itself,
 * and checks where, when and in which order they run. Nothing runs until the test thread processes
 * events, which run_events_until does. A callback that throws must reach OnException and not stop
 * the ones behind it.
 */
#include "platform/main_thread.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/application.hpp"

namespace {

// Runs the window thread's events until done says so, or a generous while.
template <typename Done>
void run_events_until(Done done) {
  // Gives up after 10 seconds without a failure of its own, so callers check the result
  // themselves.
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < 10000) QCoreApplication::processEvents();
}

TEST(PostToMainThread, RunsOnTheWindowThreadInTheOrderPosted) {
  const std::thread::id window_thread = std::this_thread::get_id();
  std::vector<int> ran;
  std::atomic<bool> all_on_window_thread = true;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) {
      // i is copied because the loop changes it before the callback runs; the rest outlives the
      // wait.
      platform::PostToMainThread([&, i] {
        if (std::this_thread::get_id() != window_thread) all_on_window_thread = false;
        ran.push_back(i);
      });
    }
  });
  worker.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs before the window thread takes its messages";
  run_events_until([&] { return ran.size() == 100; });
  ASSERT_EQ(ran.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
  EXPECT_TRUE(all_on_window_thread);
}

TEST(PostToMainThread, AThrowingCallbackReachesTheExceptionHandler) {
  std::string reported;
  platform::Application().OnException = [&](platform::TObject*, const std::exception& error) {
    reported = error.what();
  };
  bool later_ran = false;
  platform::PostToMainThread([] { throw std::runtime_error("scan failed"); });
  platform::PostToMainThread([&] { later_ran = true; });
  run_events_until([&] { return later_ran; });
  platform::Application().OnException = nullptr;
  EXPECT_EQ(reported, "scan failed");
  EXPECT_TRUE(later_ran);
}

}  // namespace
