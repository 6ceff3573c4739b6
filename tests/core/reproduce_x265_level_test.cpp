#include "core/reproduce/x265_level.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace corvalin::reproduce_parts;

// Values over the entries of one space-separated text, a switch's value its
// entry as written ("no-wpp"); the text must outlive them.
Values values_of(std::string_view text) {
  Values values;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view entry = text.substr(0, space);
    const auto [key, value] = split_at(entry, '=');
    if (entry.find('=') != std::string_view::npos) {
      values.add(key, value);
    } else {
      values.add(entry.starts_with("no-") ? entry.substr(3) : entry, entry);
    }
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
  }
  return values;
}

// The levels x265 3.5 signalled for a 320x240 and a 1920x1080 clip at 25
// frames per second, made with --vbv-maxrate and no buffer size, and the
// maxrate that makes the same level and tier again.
TEST(ReproduceX265Level, AMaxrateGivesBackTheLevelTheSettingsDoNotExplain) {
  const std::string small =
      "input-res=320x240 fps=25/1 level-idc=0 high-tier=1 ref=3 bframes=4 b-pyramid rc=crf";
  const std::string large =
      "input-res=1920x1080 fps=25/1 level-idc=0 high-tier=1 ref=6 bframes=4 b-pyramid rc=crf";
  const struct {
    const char* name;
    std::string settings;
    std::string level;
    bool high_tier;
    std::optional<std::string> maxrate;
  } rows[] = {
      {"the picture's own level", small, "2", false, std::nullopt},
      {"a level above the picture's (--vbv-maxrate 2500)", small, "2.1", false, "3000"},
      {"a level's high tier (--vbv-maxrate 25000)", small, "4", true, "30000"},
      {"the main tier's limit", small, "4", false, "12000"},
      // --bitrate 15000 with and without --no-high-tier.
      {"an average bitrate at the high tier", small + " bitrate=15000", "4", true, std::nullopt},
      {"an average bitrate without the high tier", "high-tier=0 " + small + " bitrate=15000", "4.1",
       false, std::nullopt},
      {"8.5 from a maxrate above every level", small, "8.5", false, "6400001"},
      // Six references need more decoded pictures than level 4 holds at 1080p.
      {"the decoded pictures' level", large, "5", false, std::nullopt},
      {"the same level at the high tier (--vbv-maxrate 50000)", large, "5", true, "100000"},
      {"an average bitrate that gives the level", small + " rc=abr bitrate=2500", "2.1", false,
       std::nullopt},
      {"a level set with level-idc", "level-idc=21 " + small, "2.1", false, std::nullopt},
      {"a VBV of the settings", small + " vbv-maxrate=2500 vbv-bufsize=2500", "2.1", false,
       std::nullopt},
      {"lossless is 8.5 itself", small + " lossless", "8.5", false, std::nullopt},
      {"a level x265 has not", small, "2.2", false, std::nullopt},
      {"no level in the stream", small, "", false, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(x265_level_maxrate(values_of(row.settings), row.level, row.high_tier), row.maxrate);
  }
}

}  // namespace
