// The progress of a long run on standard error: "1234 of 5678 files, 950
// files/s, 0:05 left", redrawn in place. Shown only when standard error is a
// terminal and the run has gone on for a second; cleared at the end, so a
// pipe or a file never sees it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace corvalin::cli {

class ProgressLine {
 public:
  // Counts the files under roots on a thread of its own, to tell how many
  // are left; walks no folder when walk_folders is false.
  ProgressLine(std::vector<std::string> roots, bool walk_folders);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Whether a line can be shown: standard error is a terminal.
  [[nodiscard]] static bool wanted();

  // One more file done (or, with done = false, still waiting): redraws at
  // most ten times a second.
  void tick(bool done = true);
  // Takes the line away, before anything else is written to the terminal.
  void clear();

 private:
  void draw(std::chrono::steady_clock::time_point now);

  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_draw_;
  std::size_t done_ = 0;
  bool shown_ = false;
  std::size_t shown_length_ = 0;  // of the line on the screen, where there are no escapes
  std::atomic<std::size_t> found_{0};
  std::atomic<bool> counted_{false};
  std::jthread counter_;
};

}  // namespace corvalin::cli
