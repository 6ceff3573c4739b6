// How an encode's rate was controlled, read from the keys x264 and x265
// write: rc=crf with crf=18.0, rc=cqp with qp=20, rc=abr, cbr or (x264)
// 2pass with bitrate=5000; x265 marks its passes with stats-write and
// stats-read above 0. The sheet's column and --reproduce both read it here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvalin {

enum class RateMode { none, crf, bitrate, qp };

// The keys that tell the rate control, each holding its first entry's value.
// Views into the settings text: they must not outlive it.
struct RateKeys {
  std::optional<std::string_view> rc;
  std::optional<std::string_view> crf;
  std::optional<std::string_view> qp;
  std::optional<std::string_view> bitrate;
  std::optional<std::string_view> stats_write;
  std::optional<std::string_view> stats_read;

  // Keeps the value when key is one of the above and not seen before.
  void take(std::string_view key, std::string_view value);
};

struct RateControl {
  std::string_view method;                // rc as written; empty without rc
  RateMode mode = RateMode::none;         // none also for a method neither encoder writes
  std::optional<std::string_view> value;  // the crf, bitrate or qp mode names, as written
  // 0: one pass; 1: a first pass; 2: the last pass of two (x264's rc=2pass,
  // x265's stats-read); 3: a middle pass of several (x265 reads and writes).
  int pass = 0;
};

[[nodiscard]] RateControl rate_control(const RateKeys& keys);

// The sheet's cell: "crf 18.0", "qp 20", "abr 5000", "cbr 5000", "2pass
// 5000" (also x265's abr in a later pass), a method neither encoder writes
// alone, empty without rc.
[[nodiscard]] std::string rate_control_cell(const RateControl& rate);

}  // namespace corvalin
