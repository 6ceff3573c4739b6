/*
 * Checks how an encode's rate control is worked out from its keys and values: the mode, the value,
 * the pass and the text of a table cell. The entries are handed one by one to a RateKeys, and
 * rate_control then judges what was collected. Their order matters, since the first entry of a key
 * wins.
 */
#include "core/rate_control.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;
using corvalin::RateMode;
using Entries = std::vector<std::pair<std::string_view, std::string_view>>;

// All entries are taken before rate_control is called, because the pass of an x265 encode hangs on
// stats-write and stats-read, which stand behind rc in the rows.
corvalin::RateControl read(const Entries& entries) {
  corvalin::RateKeys keys;
  for (const auto& [key, value] : entries) keys.take(key, value);
  return corvalin::rate_control(keys);
}

TEST(RateControl, ReadsTheWayEachEncoderWritesIt) {
  // The literal is in two pieces because \x00 would take the 8 in as another hex digit. The s
  // suffix makes it three bytes; as a plain C string it would end at byte 0. The rows keep
  // string_views of it, so it has to outlive them.
  static const std::string zero_value =
      "1\x00"s
      "8";
  const struct {
    const char* name;
    Entries entries;
    RateMode mode;
    std::optional<std::string_view> value;
    // Writing stats counts 1 and reading them 2, so a middle pass with stats-write=1 and
    // stats-read=2 is 3. x264's "2pass" is 2 by its name alone, and 0 means no pass is known.
    int pass;
    // An abr that reads stats shows as "2pass", while cbr keeps its name. A missing value leaves
    // "crf " with its space, and an unknown method stands alone.
    std::string cell;
  } cases[] = {
      {"x264 crf", {{"rc", "crf"}, {"crf", "18.0"}}, RateMode::crf, "18.0", 0, "crf 18.0"},
      {"crf without its value", {{"rc", "crf"}}, RateMode::crf, std::nullopt, 0, "crf "},
      {"constant quantiser", {{"rc", "cqp"}, {"qp", "20"}}, RateMode::qp, "20", 0, "qp 20"},
      {"x264 last of two passes",
       {{"rc", "2pass"}, {"bitrate", "300"}},
       RateMode::bitrate,
       "300",
       2,
       "2pass 300"},
      {"x265 first pass",
       {{"rc", "abr"}, {"bitrate", "500"}, {"stats-write", "1"}, {"stats-read", "0"}},
       RateMode::bitrate,
       "500",
       1,
       "abr 500"},
      {"x265 second pass",
       {{"rc", "abr"}, {"bitrate", "500"}, {"stats-write", "0"}, {"stats-read", "2"}},
       RateMode::bitrate,
       "500",
       2,
       "2pass 500"},
      {"x265 middle pass",
       {{"rc", "abr"}, {"bitrate", "500"}, {"stats-write", "1"}, {"stats-read", "2"}},
       RateMode::bitrate,
       "500",
       3,
       "2pass 500"},
      {"constant bitrate in a later pass keeps its name",
       {{"rc", "cbr"}, {"bitrate", "500"}, {"stats-read", "2"}},
       RateMode::bitrate,
       "500",
       2,
       "cbr 500"},
      {"method neither encoder writes",
       {{"rc", "vbr"}, {"bitrate", "1"}},
       RateMode::none,
       std::nullopt,
       0,
       "vbr"},
      {"no rc", {{"crf", "18.0"}}, RateMode::none, std::nullopt, 0, ""},
      {"first entry of a key wins",
       {{"rc", "crf"}, {"crf", "18.0"}, {"rc", "cqp"}, {"crf", "30.0"}},
       RateMode::crf,
       "18.0",
       0,
       "crf 18.0"},
      {"value with byte 0 and high bytes",
       {{"rc", "crf"}, {"crf", zero_value}},
       RateMode::crf,
       zero_value,
       0,
       "crf " + zero_value},
      {"other keys are not rate keys",
       {{"rc ", "crf"}, {"Rc", "crf"}, {"\xe9", "crf"}},
       RateMode::none,
       std::nullopt,
       0,
       ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const corvalin::RateControl rate = read(row.entries);
    EXPECT_EQ(rate.mode, row.mode);
    EXPECT_EQ(rate.value, row.value);
    EXPECT_EQ(rate.pass, row.pass);
    EXPECT_EQ(corvalin::rate_control_cell(rate), row.cell);
  }
}

}  // namespace
