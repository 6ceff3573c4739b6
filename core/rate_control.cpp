/*
 * Turns the collected rate keys into a mode, a value and a pass number, and words them as a sheet
 * cell. take fills the keys first, rate_control interprets them, and rate_control_cell formats its
 * result.
 */
#include "core/rate_control.hpp"

namespace corvalin {

void RateKeys::take(std::string_view key, std::string_view value) {
  std::optional<std::string_view>* slot = nullptr;
  if (key == "rc") {
    slot = &rc;
  } else if (key == "crf") {
    slot = &crf;
  } else if (key == "qp") {
    slot = &qp;
  } else if (key == "bitrate") {
    slot = &bitrate;
  } else if (key == "stats-write") {
    slot = &stats_write;
  } else if (key == "stats-read") {
    slot = &stats_read;
  }
  // An empty value fills the slot too, so a later entry of the same key is still ignored.
  if (slot && !*slot) *slot = value;
}

RateControl rate_control(const RateKeys& keys) {
  RateControl rate;
  rate.method = keys.rc.value_or("");
  if (rate.method == "crf") {
    rate.mode = RateMode::crf;
    rate.value = keys.crf;
  } else if (rate.method == "abr" || rate.method == "cbr" || rate.method == "2pass") {
    rate.mode = RateMode::bitrate;
    rate.value = keys.bitrate;
  } else if (rate.method == "cqp") {
    rate.mode = RateMode::qp;
    rate.value = keys.qp;
  }
  if (rate.method == "2pass") {
    rate.pass = 2;
  } else {
    // x265 writes the pass number it read for (stats-read=2 in a second pass).
    const bool write = keys.stats_write.value_or("0") != "0";
    const bool read = keys.stats_read.value_or("0") != "0";
    // stats-read=2 alone gives 2, together with stats-write=1 it gives 3, and stats-write=1 alone
    // gives 1.
    rate.pass = read ? (write ? 3 : 2) : (write ? 1 : 0);
  }
  return rate;
}

std::string rate_control_cell(const RateControl& rate) {
  const auto with = [&](std::string_view name) {
    return std::string(name) + " " + std::string(rate.value.value_or(""));
  };
  switch (rate.mode) {
    case RateMode::crf:
      return with("crf");
    case RateMode::qp:
      return with("qp");
    case RateMode::bitrate:
      // rc=abr with bitrate=5000 and stats-read=2 becomes "2pass 5000"; a first pass stays "abr",
      // and cbr keeps its name in any pass.
      return with(rate.method == "abr" && rate.pass >= 2 ? "2pass" : rate.method);
    case RateMode::none:
      break;
  }
  return std::string(rate.method);
}

}  // namespace corvalin
