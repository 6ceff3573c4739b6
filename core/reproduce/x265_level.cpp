#include "core/reproduce/x265_level.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace corvalin::reproduce_parts {
namespace {

constexpr std::uint64_t none = std::numeric_limits<std::uint32_t>::max();

// x265's level table (encoder/level.cpp; 6.3 to 7.2 from 4.0 on, which no
// older build signals): luma samples per picture and per second, the main
// and the high tier's bitrate in kbit/s, and 30 times the level.
struct Level {
  std::uint64_t samples;
  std::uint64_t samples_per_second;
  std::uint64_t main_rate;
  std::uint64_t high_rate;
  int idc;
};
constexpr std::array<Level, 18> levels{{
    {36864, 552960, 128, none, 30},
    {122880, 3686400, 1500, none, 60},
    {245760, 7372800, 3000, none, 63},
    {552960, 16588800, 6000, none, 90},
    {983040, 33177600, 10000, none, 93},
    {2228224, 66846720, 12000, 30000, 120},
    {2228224, 133693440, 20000, 50000, 123},
    {8912896, 267386880, 25000, 100000, 150},
    {8912896, 534773760, 40000, 160000, 153},
    {8912896, 1069547520, 60000, 240000, 156},
    {35651584, 1069547520, 60000, 240000, 180},
    {35651584, 2139095040, 120000, 480000, 183},
    {35651584, 4278190080U, 240000, 800000, 186},
    {80216064, 4812963840ULL, 320000, 1600000, 189},
    {142606336, 4812963840ULL, 320000, 1600000, 210},
    {142606336, 8556380160ULL, 480000, 3200000, 213},
    {142606336, 17112760320ULL, 960000, 6400000, 216},
    {none, none, none, none, 255},
}};

// 30 times a level as --level-idc spells it: "4.1" is 123.
std::optional<int> level_idc(std::string_view name) {
  const auto [whole, tenth] = split_at(name, '.');
  const auto major = to_long(whole);
  const auto minor = tenth.empty() ? std::optional<long>(0) : to_long(tenth);
  if (!major || !minor || *minor < 0 || *minor > 9) return std::nullopt;
  return static_cast<int>(*major * 30 + *minor * 3);
}

struct Named {
  int idc;
  bool high_tier;
};

// The first level whose limits hold the picture, its rate and bitrate and the
// decoded pictures, as determineLevel walks the table, and the tier the
// bitrate needs there.
Named least_level(const Values& values, std::uint64_t bitrate, bool high_tier) {
  const auto [width_text, height_text] = split_at(values["input-res"], 'x');
  const auto [fps_num, fps_den] = split_at(values["fps"], '/');
  const std::uint64_t width = static_cast<std::uint64_t>(to_long(width_text).value_or(0));
  const std::uint64_t height = static_cast<std::uint64_t>(to_long(height_text).value_or(0));
  const double fps = static_cast<double>(to_long(fps_num).value_or(0)) /
                     static_cast<double>(std::max(1L, to_long(fps_den).value_or(1)));
  const std::uint64_t samples = width * height;
  const auto per_second = static_cast<std::uint64_t>(static_cast<double>(samples) * fps);
  const long bframes = to_long(values["bframes"]).value_or(0);
  const bool pyramid = values.find("b-pyramid") == "b-pyramid";
  const long reorder = pyramid && bframes > 1 ? 2 : bframes > 0 ? 1 : 0;
  const long refs = to_long(values["ref"]).value_or(1);
  const long decoded = std::min(16L, std::max(reorder + 2, refs) + 1);
  for (const Level& level : levels) {
    const double side = std::sqrt(static_cast<double>(level.samples) * 8.0);
    if (samples > level.samples || per_second > level.samples_per_second) continue;
    if (bitrate > (level.high_rate == none || !high_tier ? level.main_rate : level.high_rate)) {
      continue;
    }
    if (static_cast<double>(width) > side || static_cast<double>(height) > side) continue;
    const long dpb = samples <= level.samples / 4       ? 16
                     : samples <= level.samples / 2     ? 12
                     : samples <= level.samples * 3 / 4 ? 8
                                                        : 6;
    if (decoded > dpb) continue;
    return {level.idc, high_tier && bitrate > level.main_rate};
  }
  return {levels.back().idc, false};
}

}  // namespace

std::optional<std::string> x265_level_maxrate(const Values& values, std::string_view level,
                                              bool high_tier) {
  if (values.find("level-idc").value_or("0") != "0") return std::nullopt;
  if (to_long(values["vbv-maxrate"]).value_or(0) > 0) return std::nullopt;
  if (values.find("lossless") == "lossless" || values.find("uhd-bd").value_or("0") != "0") {
    return std::nullopt;
  }
  const auto idc = level_idc(level);
  if (!idc) return std::nullopt;
  const auto at =
      std::find_if(levels.begin(), levels.end(), [&](const Level& row) { return row.idc == *idc; });
  if (at == levels.end()) return std::nullopt;
  const bool tier_allowed = values.find("high-tier").value_or("1") != "0";
  const auto bitrate = static_cast<std::uint64_t>(to_long(values["bitrate"]).value_or(0));
  const Named own = least_level(values, bitrate, tier_allowed);
  if (own.idc > *idc || (own.idc == *idc && own.high_tier == high_tier)) return std::nullopt;
  // Any maxrate up to the level's limit of the stream's tier: the lower
  // levels turned the encode's own down, and turn a larger one down too.
  std::uint64_t maxrate = high_tier && at->high_rate != none ? at->high_rate : at->main_rate;
  if (maxrate == none) maxrate = std::prev(at)->high_rate + 1;  // 8.5: above every level
  return std::to_string(maxrate);
}

}  // namespace corvalin::reproduce_parts
