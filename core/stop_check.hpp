// A stop asked for from another thread (the window closing during a load): the
// long steps of a paste look at it every stop_check_bytes of their input, so
// they give up within a fraction of a millisecond. The core starts no thread;
// the flag is the caller's, and a null flag is never set.
#pragma once

#include <atomic>
#include <cstddef>

namespace corvalin {

inline constexpr std::size_t stop_check_bytes = std::size_t{1} << 16;

// Thrown by a step that takes a stop flag, once the flag is set.
struct StopRequested {};

inline void throw_if_stopped(const std::atomic<bool>* stop) {
  if (stop != nullptr && stop->load(std::memory_order_relaxed)) throw StopRequested{};
}

}  // namespace corvalin
