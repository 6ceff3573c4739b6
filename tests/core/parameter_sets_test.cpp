/*
 * Checks how sequence parameter sets of H.264 and HEVC become stream facts. Real fixtures are read
 * by path and their facts translated into ffprobe's words, so that they can be compared with a
 * recorded table; a second table holds the names ffprobe does not tell apart. Prefixes of real
 * sets show that cut input leaves facts unset, never wrong. SpsWriter builds sets bit by bit for
 * sizes, crops and escapes that the fixtures do not hold. The last tests call the escape removal
 * and the naming functions directly.
 */
#include "core/parameter_sets.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/settings_source.hpp"

using corvalin::StreamFacts;
using corvalin::VideoCodec;
using namespace std::string_literals;

namespace {

const std::string fixtures = CORVALIN_FIXTURES;

std::string file_bytes(const std::string& name) {
  // Binary mode keeps line-end translation away from the stream's bytes. A file that cannot be
  // opened gives an empty string, in which first_sps then finds nothing.
  std::ifstream in(fixtures + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first sequence parameter set NAL unit of a raw stream, up to the next
// start code.
std::string first_sps(const std::string& stream, VideoCodec codec) {
  // The explicit length is needed because the literal begins with a byte 0, at which a plain C
  // string would end.
  const std::string start("\0\0\1", 3);
  for (std::size_t at = stream.find(start); at != std::string::npos;) {
    const std::size_t next = stream.find(start, at + 3);
    // For the last unit next is npos, so the count becomes huge and substr takes all that is left.
    // Before a four-byte start code the unit keeps one extra byte 0 at its end, because the search
    // matches the last three bytes of that code.
    std::string nal = stream.substr(at + 3, next - at - 3);
    if (corvalin::is_sequence_parameter_set(codec, nal)) return nal;
    at = next;
  }
  // An empty result means that no parameter set was found. The caller's check that the whole set
  // can be read then fails.
  return {};
}

// What ffprobe -show_streams prints for the video stream (its JSON leaves
// the colour fields out when the stream does not say).
struct Probe {
  // The fourth character of the name decides which codec is expected, so the names have to begin
  // with x264 or x265.
  const char* file;
  const char* profile;
  // This is the number as coded in the stream: ten times the level in H.264, thirty times in HEVC.
  // Level 1 is therefore 10 or 30.
  int level;
  const char* pix_fmt;
  std::uint32_t width;
  std::uint32_t height;
  const char* sample_aspect_ratio;
  // An empty string in this and the next three fields means that ffprobe printed no such field.
  const char* color_range;
  const char* color_primaries;
  const char* color_transfer;
  const char* color_space;
};

// The facts in ffprobe's words, for the few code points the fixtures hold.
std::string probe_profile(const StreamFacts& facts) {
  static const std::map<std::string, std::string> h264 = {
      {"baseline", "Baseline"}, {"main", "Main"},          {"high", "High"},
      {"high10", "High 10"},    {"high422", "High 4:2:2"}, {"high444", "High 4:4:4 Predictive"}};
  static const std::map<std::string, std::string> hevc = {
      {"main", "Main"}, {"main10", "Main 10"}, {"mainstillpicture", "Main Still Picture"}};
  const auto& names = facts.codec == VideoCodec::h264 ? h264 : hevc;
  const auto found = names.find(facts.profile);
  if (found != names.end()) return found->second;
  // ffprobe has one word for the HEVC range extension profiles, so any other HEVC name becomes
  // "Rext". Whether it is the right one of them is left to the next test. An unknown H.264 name
  // gets a question mark, which matches no row and shows up in the failure.
  return facts.codec == VideoCodec::hevc && !facts.profile.empty() ? "Rext" : "?" + facts.profile;
}

int probe_level(const StreamFacts& facts) {
  // ffprobe prints level 1b as 11. This has to come before the parsing, because stoi would read
  // "1b" as 1 and give 10.
  if (facts.level == "1b") return 11;
  const std::size_t dot = facts.level.find('.');
  const int major = std::stoi(facts.level.substr(0, dot));
  const int minor = dot == std::string::npos ? 0 : std::stoi(facts.level.substr(dot + 1));
  // "4.1" gives 4 * 10 + 1 = 41 in H.264 and 4 * 30 + 1 * 3 = 123 in HEVC. A level without a dot
  // has the minor part 0.
  return facts.codec == VideoCodec::h264 ? major * 10 + minor : major * 30 + minor * 3;
}

std::string probe_pix_fmt(const StreamFacts& facts) {
  static const char* const chroma[] = {"gray", "yuv420p", "yuv422p", "yuv444p"};
  // The format number is the index, so it must lie in 0 to 3, from monochrome to 4:4:4.
  std::string name = chroma[facts.chroma_format_idc];
  // Only depths above 8 are part of ffmpeg's name: 4:2:0 with 10 bits is yuv420p10le, with 8 bits
  // plain yuv420p.
  if (facts.bit_depth_luma > 8) name += std::to_string(facts.bit_depth_luma) + "le";
  return name;
}

// The caller passes the names, because one code means different things in different fields: 9 is
// bt2020 for the primaries but bt2020nc for the matrix.
std::string probe_colour(const std::optional<int>& code, const std::map<int, std::string>& names) {
  if (!code || *code == 2) return "";  // 2: unspecified
  const auto found = names.find(*code);
  // A code without a name is written out as a number, so it cannot match a row unnoticed and the
  // failure shows its value.
  return found != names.end() ? found->second : "code " + std::to_string(*code);
}

std::string probe_range(const std::optional<bool>& full_range) {
  // Saying nothing differs from saying limited range: only the second gives "tv".
  if (!full_range) return "";
  return *full_range ? "pc" : "tv";
}

}  // namespace

TEST(ParameterSets, EveryFixtureReadsAsFfprobeReadsIt) {
  // Generated from ffprobe -show_streams -of json over each file. Where
  // ffprobe reads no video (HEVC in AVI, a media segment or a TS without its
  // tables) the row is ffprobe's view of the raw stream it was made from.
  const Probe cases[] = {
      {"x264-10bit-faststart.mp4", "High 10", 10, "yuv420p10le", 64, 64, "1:1", "", "", "", ""},
      {"x264-10bit-mkvmerge.mkv", "High 10", 10, "yuv420p10le", 64, 64, "1:1", "", "", "", ""},
      {"x264-10bit.264", "High 10", 10, "yuv420p10le", 64, 64, "1:1", "", "", "", ""},
      {"x264-10bit.avi", "High 10", 10, "yuv420p10le", 64, 64, "1:1", "", "", "", ""},
      {"x264-10bit.m2ts", "High 10", 10, "yuv420p10le", 64, 64, "1:1", "", "", "", ""},
      {"x264-10bit.mkv", "High 10", 10, "yuv420p10le", 64, 64, "1:1", "", "", "", ""},
      {"x264-10bit.mov", "High 10", 10, "yuv420p10le", 64, 64, "1:1", "", "", "", ""},
      {"x264-10bit.mp4", "High 10", 10, "yuv420p10le", 64, 64, "1:1", "", "", "", ""},
      {"x264-10bit.ts", "High 10", 10, "yuv420p10le", 64, 64, "1:1", "", "", "", ""},
      {"x264-audio-first-frag.mp4", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "", ""},
      {"x264-baseline-1b.264", "Constrained Baseline", 11, "yuv420p", 64, 64, "1:1", "", "", "",
       ""},
      {"x264-crop-sar-cqm.264", "High", 10, "yuv420p", 62, 50, "7:5", "", "", "", ""},
      {"x264-crop-sar-cqm.avi", "High", 10, "yuv420p", 62, 50, "7:5", "", "", "", ""},
      {"x264-crop-sar-cqm.ts", "High", 10, "yuv420p", 62, 50, "7:5", "", "", "", ""},
      {"x264-cut.264", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "", ""},
      {"x264-dash-init.mp4", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "",
       ""},  // as x264-keyint1.264
      {"x264-dash-segment.m4s", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "",
       ""},  // as x264-keyint1.264
      {"x264-dash-segment.mp4", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "", ""},
      {"x264-header-stripping.mkv", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "", ""},
      {"x264-high422-10bit-hdr.264", "High 4:2:2", 10, "yuv422p10le", 64, 64, "1:1", "tv", "bt2020",
       "smpte2084", "bt2020nc"},
      {"x264-high422.264", "High 4:2:2", 10, "yuv422p", 64, 64, "1:1", "", "", "", ""},
      {"x264-high444-jvt.264", "High 4:4:4 Predictive", 10, "yuvj444p", 64, 64, "1:1", "pc",
       "bt709", "bt709", "bt709"},
      {"x264-high444-jvt.mkv", "High 4:4:4 Predictive", 10, "yuvj444p", 64, 64, "1:1", "pc",
       "bt709", "bt709", "bt709"},
      {"x264-high444-jvt.mp4", "High 4:4:4 Predictive", 10, "yuvj444p", 64, 64, "1:1", "pc",
       "bt709", "bt709", "bt709"},
      {"x264-hls-later.ts", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "", ""},
      {"x264-interlaced.264", "High", 21, "yuv420p", 64, 56, "4:3", "", "", "", ""},
      {"x264-keyint1.264", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "", ""},
      {"x264-medium-faststart.mp4", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "", ""},
      {"x264-medium-mkvmerge.mkv", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "", ""},
      {"x264-medium.264", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "", ""},
      {"x264-medium.avi", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "", ""},
      {"x264-medium.m2ts", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "", ""},
      {"x264-medium.mkv", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "", ""},
      {"x264-medium.mov", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "", ""},
      {"x264-medium.mp4", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "", ""},
      {"x264-medium.ts", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "", ""},
      {"x264-slow.264", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "", ""},
      {"x264-video-first.ts", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "", ""},
      {"x264-video-pid.ts", "High", 10, "yuv420p", 64, 64, "1:1", "", "", "",
       ""},  // as x264-medium.264
      {"x265-10bit-faststart.mp4", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-10bit-mkvmerge.mkv", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-10bit.265", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-10bit.avi", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "",
       ""},  // as x265-10bit.265
      {"x265-10bit.m2ts", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-10bit.mkv", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-10bit.mov", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-10bit.mp4", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-10bit.ts", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-422-10.265", "Rext", 30, "yuv422p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-444-8-full.265", "Rext", 30, "yuv444p", 64, 64, "1:1", "pc", "bt709", "bt709",
       "bt709"},
      {"x265-default-faststart.mp4", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-default-mkvmerge.mkv", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-default.265", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-default.avi", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "",
       ""},  // as x265-default.265
      {"x265-default.m2ts", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-default.mkv", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-default.mov", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-default.mp4", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-default.ts", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-hdr-colour-crop.265", "Main 10", 30, "yuv420p10le", 62, 50, "7:5", "tv", "bt2020",
       "smpte2084", "bt2020nc"},
      {"x265-hdr-colour-crop.mkv", "Main 10", 30, "yuv420p10le", 62, 50, "7:5", "tv", "bt2020",
       "smpte2084", "bt2020nc"},
      {"x265-hdr-colour-crop.mp4", "Main 10", 30, "yuv420p10le", 62, 50, "7:5", "tv", "bt2020",
       "smpte2084", "bt2020nc"},
      {"x265-hdr10-faststart.mp4", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-hdr10-mkvmerge.mkv", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-hdr10.265", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-hdr10.avi", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "",
       ""},  // as x265-hdr10.265
      {"x265-hdr10.m2ts", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-hdr10.mkv", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-hdr10.mov", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-hdr10.mp4", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-hdr10.ts", "Main 10", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-header-stripping.mkv", "Rext", 30, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-level41-high.265", "Main", 123, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-main10-intra.265", "Rext", 30, "yuv420p10le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-main12.265", "Rext", 30, "yuv420p12le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-main12.avi", "Rext", 30, "yuv420p12le", 64, 64, "1:1", "tv", "", "",
       ""},  // as x265-main12.265
      {"x265-main12.ts", "Rext", 30, "yuv420p12le", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-noinfo-faststart.mp4", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-noinfo-mkvmerge.mkv", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-noinfo.265", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-noinfo.avi", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "",
       ""},  // as x265-noinfo.265
      {"x265-noinfo.m2ts", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-noinfo.mkv", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-noinfo.mov", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-noinfo.mp4", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
      {"x265-noinfo.ts", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "",
       ""},  // as x265-noinfo.265
      {"x265-stillpicture.265", "Main Still Picture", 30, "yuv420p", 64, 64, "1:1", "tv", "", "",
       ""},
      {"x265-video-first.ts", "Main", 30, "yuv420p", 64, 64, "1:1", "tv", "", "", ""},
  };
  for (const Probe& row : cases) {
    SCOPED_TRACE(row.file);
    const corvalin::FileSettings settings = corvalin::read_settings(fixtures + "/" + row.file);
    // An ASSERT leaves the whole test, so the first file without facts also ends the rows behind
    // it. The dereference in the next step depends on it.
    ASSERT_TRUE(settings.facts.has_value());
    const StreamFacts& facts = *settings.facts;
    EXPECT_EQ(facts.codec, row.file[3] == '4' ? VideoCodec::h264 : VideoCodec::hevc);
    std::string profile = row.profile;
    if (profile == "Constrained Baseline") profile = "Baseline";  // constraint_set1: same --profile
    EXPECT_EQ(probe_profile(facts), profile);
    EXPECT_EQ(probe_level(facts), row.level);
    std::string pix_fmt = row.pix_fmt;
    // yuvj444p becomes yuv444p. The full range that the j stands for is not lost, because the
    // colour range is compared on its own below.
    if (pix_fmt.rfind("yuvj", 0) == 0) pix_fmt.erase(3, 1);  // ffmpeg's full-range 8-bit names
    EXPECT_EQ(probe_pix_fmt(facts), pix_fmt);
    // The pixel format names a single depth, built from luma alone. This check ties the chroma
    // depth to it.
    EXPECT_EQ(facts.bit_depth_chroma, facts.bit_depth_luma);
    EXPECT_EQ(facts.width, row.width);
    EXPECT_EQ(facts.height, row.height);
    EXPECT_EQ(std::to_string(facts.sar_width) + ":" + std::to_string(facts.sar_height),
              row.sample_aspect_ratio);
    // ffmpeg's HEVC decoder says "tv" also where the stream says nothing.
    const std::string range = probe_range(facts.full_range);
    // An HEVC stream that is silent about its range counts as "tv" here, while a silent H.264
    // stream stays empty, as in the rows without a range.
    EXPECT_EQ(range.empty() && facts.codec == VideoCodec::hevc ? "tv" : range, row.color_range);
    // These maps hold only the codes that occur in the fixtures. A fixture with another code needs
    // a new entry, or it is reported as "code" and its number.
    EXPECT_EQ(probe_colour(facts.colour_primaries, {{1, "bt709"}, {9, "bt2020"}}),
              row.color_primaries);
    EXPECT_EQ(probe_colour(facts.transfer_characteristics, {{1, "bt709"}, {16, "smpte2084"}}),
              row.color_transfer);
    EXPECT_EQ(probe_colour(facts.matrix_coefficients, {{1, "bt709"}, {9, "bt2020nc"}}),
              row.color_space);
  }
}

TEST(ParameterSets, NamesWhatFfprobeLeavesOpen) {
  // ffprobe says "Rext" for every format range extensions profile and
  // prints no tier; x265's --profile names them apart.
  const struct {
    const char* file;
    const char* profile;
    const char* level;
    bool high_tier;
  } cases[] = {
      {"x265-422-10.265", "main422-10", "1", false},
      {"x265-444-8-full.265", "main444-8", "1", false},
      {"x265-main10-intra.265", "main10-intra", "1", false},
      {"x265-main12.265", "main12", "1", false},
      {"x265-header-stripping.mkv", "main-intra", "1", false},
      {"x265-level41-high.265", "main", "4.1", true},
      {"x264-baseline-1b.264", "baseline", "1b", false},
      {"x264-high422-10bit-hdr.264", "high422", "1", false},
      {"x264-interlaced.264", "high", "2.1", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.file);
    const auto facts = corvalin::read_settings(fixtures + "/" + row.file).facts;
    ASSERT_TRUE(facts.has_value());
    // The name is compared as it is, without probe_profile, which would turn main12 and main422-10
    // alike into "Rext".
    EXPECT_EQ(facts->profile, row.profile);
    // Comparing the text keeps 1b and 1.1 apart, which probe_level both maps to 11.
    EXPECT_EQ(facts->level, row.level);
    EXPECT_EQ(facts->high_tier, row.high_tier);
  }
}

TEST(ParameterSets, ACutParameterSetNeverContradictsTheWhole) {
  // Every prefix of a real SPS: what it reads agrees with the whole, or is
  // left unset; nothing before the bit depths gives facts at all.
  const struct {
    const char* file;
    VideoCodec codec;
  } cases[] = {
      {"x264-high444-jvt.264", VideoCodec::h264},   // 12 scaling lists, colour, full range
      {"x264-crop-sar-cqm.264", VideoCodec::h264},  // custom lists, cropping, extended SAR
      {"x264-interlaced.264", VideoCodec::h264},    // field pairs: cropping in field units
      {"x264-baseline-1b.264", VideoCodec::h264},   // no chroma fields
      {"x265-hdr-colour-crop.265", VideoCodec::hevc}, {"x265-444-8-full.265", VideoCodec::hevc},
      {"x265-level41-high.265", VideoCodec::hevc},  // scaling lists on, default ones
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.file);
    const std::string sps = first_sps(file_bytes(row.file), row.codec);
    const auto whole = corvalin::read_sequence_parameter_set(row.codec, sps);
    ASSERT_TRUE(whole.has_value());
    // The loop below takes a width of 0 to mean that the size was not reached, so the whole set
    // must have a real one.
    ASSERT_NE(whole->width, 0u);
    // Once a prefix gives facts, each longer one has to give them too. This flag remembers that
    // the point was passed.
    bool had_facts = false;
    // The lengths run from the empty string to one byte short of the whole set, so the cut falls
    // behind each of its bytes once.
    for (std::size_t length = 0; length < sps.size(); ++length) {
      SCOPED_TRACE(length);
      const auto cut = corvalin::read_sequence_parameter_set(row.codec, sps.substr(0, length));
      if (!cut) {
        EXPECT_FALSE(had_facts) << "a longer prefix lost the facts";
        continue;
      }
      had_facts = true;
      // These four are compared without a condition: a prefix long enough to give facts at all
      // must already have them right.
      EXPECT_EQ(cut->profile, whole->profile);
      EXPECT_EQ(cut->level, whole->level);
      EXPECT_EQ(cut->bit_depth_luma, whole->bit_depth_luma);
      EXPECT_EQ(cut->chroma_format_idc, whole->chroma_format_idc);
      // Width and height count as one value. If the width is set, a height that is still missing
      // or not yet cropped fails here.
      if (cut->width != 0) {
        EXPECT_EQ(cut->width, whole->width);
        EXPECT_EQ(cut->height, whole->height);
      }
      // Zero means that the aspect ratio was not reached, so only a ratio that was read is held
      // against the whole.
      if (cut->sar_width != 0) {
        EXPECT_EQ(cut->sar_width, whole->sar_width);
      }
      if (cut->full_range) {
        EXPECT_EQ(cut->full_range, whole->full_range);
      }
      // The primaries are the first of three colour codes and the matrix is the last. If the first
      // is set, the last must be right as well, so a cut between them has to leave the primaries
      // unset.
      if (cut->colour_primaries) {
        EXPECT_EQ(cut->matrix_coefficients, whole->matrix_coefficients);
      }
    }
    // If no prefix gave facts, the comparisons above never ran and the test would prove nothing.
    EXPECT_TRUE(had_facts);
  }
}

namespace {

// Writes an SPS bit by bit, then puts in the emulation-prevention bytes a
// writer must: the reader's inverse, to build what no encoder here writes.
class SpsWriter {
 public:
  // Writes the lowest count bits of the value, highest first, as the bitstream orders them:
  // bits(5, 3) appends 1, 0, 1.
  void bits(std::uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) bits_.push_back((value >> i & 1) != 0);
  }
  // Writes an unsigned exp-Golomb code: value + 1 in binary, behind one zero fewer than it has
  // digits. For 3 this is 4 = 100 behind two zeros, 00100, and for 0 it is the single bit 1.
  void ue(std::uint64_t value) {
    // Ends as the number of binary digits of value + 1, less one. For value 3 the shifts give 2, 1
    // and 0, so length stops at 2.
    int length = 0;
    while ((value + 1) >> (length + 1) != 0) ++length;
    bits(0, length);
    bits(value + 1, length + 1);
  }
  // rbsp_trailing_bits, then the bytes with emulation prevention.
  std::string nal() {
    // The stop bit and the padding are added to bits_ itself, so nal() has to come last and be
    // called once. A second call would append another trailing byte.
    bits(1, 1);
    while (bits_.size() % 8 != 0) bits_.push_back(false);
    std::string out;
    int zeros = 0;
    // The padding has made the number of bits a multiple of 8, so reading eight bits per round
    // stays within the vector.
    for (std::size_t at = 0; at < bits_.size(); at += 8) {
      unsigned byte = 0;
      for (std::size_t i = 0; i < 8; ++i) byte = byte << 1 | unsigned{bits_[at + i]};
      // Behind two zero bytes, a byte from 0 to 3 could be read as part of a start code or as an
      // escape. The bytes 00 00 01 therefore become 00 00 03 01.
      if (zeros >= 2 && byte <= 3) {
        out.push_back('\x03');
        // The escape breaks the run of zeros, so counting begins anew with the byte behind it:
        // four zero bytes become 00 00 03 00 00.
        zeros = 0;
      }
      out.push_back(static_cast<char>(byte));
      zeros = byte == 0 ? zeros + 1 : 0;
    }
    return out;
  }

 private:
  // The bits are collected first and turned into bytes at the end, because fields are not
  // byte-aligned while escapes can only be placed between whole bytes.
  std::vector<bool> bits_;
};

// A Main profile H.264 SPS of the given size in macroblocks with a bottom crop.
std::string h264_sps(std::uint64_t width_mbs, std::uint64_t height_mbs, std::uint64_t crop_bottom,
                     int level_idc) {
  SpsWriter w;
  // The low five bits of 0x67 are 7, the type of a sequence parameter set.
  w.bits(0x67, 8);
  // Profile 77 is Main, whose parameter set has no chroma format or bit depth fields. A High
  // profile number here would make a reader expect them right behind the set's id.
  w.bits(77, 8);
  w.bits(0, 8);  // constraint flags
  w.bits(static_cast<std::uint64_t>(level_idc), 8);
  w.ue(0);  // seq_parameter_set_id
  w.ue(0);  // log2_max_frame_num_minus4
  // Type 2 has no fields of its own, so the number of reference frames can follow at once. Types 0
  // and 1 would need more fields here.
  w.ue(2);  // pic_order_cnt_type
  w.ue(1);  // max_num_ref_frames
  w.bits(0, 1);
  // The stream holds both sizes less one, so 120 macroblocks are written as 119. A size of 0 would
  // wrap around and must not be passed.
  w.ue(width_mbs - 1);
  w.ue(height_mbs - 1);
  // With frames only, the height is counted in whole macroblock rows and no flag for adaptive
  // field coding follows.
  w.bits(1, 1);  // frame_mbs_only_flag
  w.bits(1, 1);  // direct_8x8_inference_flag
  w.bits(crop_bottom != 0, 1);
  if (crop_bottom != 0) {
    // The offsets stand in the order left, right, top, bottom. The first three are zero and only
    // the bottom one is used.
    w.ue(0);
    w.ue(0);
    w.ue(0);
    // In 4:2:0 frames one unit is two luma rows, so a crop of 4 removes 8 rows: 68 * 16 = 1088
    // becomes 1080.
    w.ue(crop_bottom);
  }
  w.bits(1, 1);          // vui_parameters_present_flag
  w.bits(0b001, 3);      // no aspect ratio, no overscan, video_signal_type
  w.bits(0b101'0'1, 5);  // video_format 5, limited range, colour description
  // One byte for each colour code: primaries 1, transfer 1, matrix 0. Nothing more is written of
  // the VUI, since the facts tested here end with the colour.
  w.bits(0x0101'00, 24);
  return w.nal();
}

}  // namespace

TEST(ParameterSets, BytesOfAnyKind) {
  const std::string sps_1080 = h264_sps(120, 68, 4, 40);
  // The width is stored as 2^20 - 1, whose code has 20 zeros, a one and 20 more zeros. Such runs
  // fill whole bytes with zero, so the writer has to insert escapes.
  const std::string escaped = h264_sps(1u << 20, 1u << 16, 0, 0);
  // Makes sure that the set really holds an escape, without which its row below would not test the
  // removal.
  ASSERT_NE(escaped.find("\0\0\3"s), std::string::npos);
  // The crop row has 4 * 16 = 64 rows and cuts 32 * 2 = 64, so the facts stay but both sizes are
  // 0. In the row of 0xff each exp-Golomb code is a single 1 bit and reads as 0, which gives one
  // macroblock, 16x16. A run of zeros has no 1 bit to end its code, so that set gives no facts.
  const struct {
    const char* name;
    VideoCodec codec;
    std::string nal;
    bool reads;
    std::uint32_t width;
    std::uint32_t height;
    const char* level;
  } cases[] = {
      {"1920x1080 coded as 1088", VideoCodec::h264, sps_1080, true, 1920, 1080, "4"},
      {"a size whose exp-Golomb codes hold zero bytes, escaped", VideoCodec::h264, escaped, true,
       (1u << 20) * 16, (1u << 16) * 16, ""},
      {"a crop that leaves no picture", VideoCodec::h264, h264_sps(4, 4, 32, 10), true, 0, 0, "1"},
      {"empty", VideoCodec::h264, "", false, 0, 0, ""},
      {"the header alone", VideoCodec::h264, "\x67", false, 0, 0, ""},
      {"a picture parameter set", VideoCodec::h264, "\x68\xee\x3c\x80", false, 0, 0, ""},
      {"the forbidden bit set", VideoCodec::h264, "\xe7" + sps_1080.substr(1), false, 0, 0, ""},
      {"a run of byte 0 where an exp-Golomb code stands", VideoCodec::h264,
       "\x67\x4d\x00\x28"s + std::string(8, '\0'), false, 0, 0, ""},
      {"bytes 0x80-0xFF throughout", VideoCodec::h264, "\x67" + std::string(24, '\xff'), true, 16,
       16, ""},
      {"HEVC: the header alone", VideoCodec::hevc, "\x42\x01", false, 0, 0, ""},
      {"HEVC: layer id 1", VideoCodec::hevc, "\x42\x09" + std::string(40, '\x55'), false, 0, 0, ""},
      {"HEVC: a run of byte 0", VideoCodec::hevc, "\x42\x01"s + std::string(64, '\0'), false, 0, 0,
       ""},
      {"HEVC: bytes 0x80-0xFF throughout", VideoCodec::hevc, "\x42\x01" + std::string(64, '\xff'),
       false, 0, 0, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const auto facts = corvalin::read_sequence_parameter_set(row.codec, row.nal);
    ASSERT_EQ(facts.has_value(), row.reads);
    // Rows that expect no facts are done here, and their size and level columns are not looked at.
    if (!facts) continue;
    EXPECT_EQ(facts->width, row.width);
    EXPECT_EQ(facts->height, row.height);
    EXPECT_EQ(facts->level, row.level);
  }
  const auto colour = corvalin::read_sequence_parameter_set(VideoCodec::h264, sps_1080);
  ASSERT_TRUE(colour.has_value());
  EXPECT_EQ(colour->profile, "main");
  // An empty optional is not equal to false, so this also demands that the range was read and not
  // just left unset.
  EXPECT_EQ(colour->full_range, false);
  EXPECT_EQ(colour->colour_primaries, 1);
  EXPECT_EQ(colour->transfer_characteristics, 1);
  // The matrix differs from the two codes before it, so reading the three bytes in another order
  // would fail. It also keeps a coded 0 apart from an unset value.
  EXPECT_EQ(colour->matrix_coefficients, 0);
}

TEST(ParameterSets, RemovesEmulationPrevention) {
  // A byte 3 is dropped only behind at least two zeros, and the count starts again behind it. That
  // is why 0 0 3 0 0 3 loses both of its escapes, while 0 0 3 3 loses only the first 3.
  const struct {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"an escaped start code", "\0\0\3\1"s, "\0\0\1"s},
      {"two escapes in a row", "\0\0\3\0\0\3"s, "\0\0\0\0"s},
      {"three zeros, then the escape", "\0\0\0\3\2"s, "\0\0\0\2"s},
      {"one zero is no escape", "\0\3\0\0"s, "\0\3\0\0"s},
      {"an escape at the end", "\xff\0\0\3"s, "\xff\0\0"s},
      {"a 3 behind the escape stays", "\0\0\3\3"s, "\0\0\3"s},
      {"high bytes around it", "\x80\0\0\3\xff"s, "\x80\0\0\xff"s},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::without_emulation_prevention(row.in), row.out);
  }
}

TEST(ParameterSets, NamesProfilesAndLevelsAsTheEncodersSpellThem) {
  EXPECT_EQ(corvalin::h264_profile_name(66), "baseline");
  EXPECT_EQ(corvalin::h264_profile_name(244), "high444");
  EXPECT_EQ(corvalin::h264_profile_name(88), "");  // Extended: no x264 profile
  // Level number 11 with the flag set means 1b for profiles 66 and 77, but stays 1.1 for High,
  // which codes 1b as 9. Numbers that are no level, such as 14 between 1.3 and 2, give an empty
  // name.
  const struct {
    int profile_idc;
    int level_idc;
    bool constraint_set3;
    const char* name;
  } h264_levels[] = {
      {66, 11, true, "1b"},  {77, 11, true, "1b"},   {100, 11, true, "1.1"},
      {100, 9, false, "1b"}, {66, 11, false, "1.1"}, {100, 41, false, "4.1"},
      {100, 50, false, "5"}, {100, 0, false, ""},    {100, 255, false, ""},
      {100, 14, false, ""},
  };
  for (const auto& row : h264_levels) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::h264_level_name(row.profile_idc, row.level_idc, row.constraint_set3),
              row.name);
  }
  // HEVC codes thirty times the level: 93 = 3 * 30 + 1 * 3 is 3.1 and 186 = 6 * 30 + 2 * 3 is 6.2.
  // 124 is not a multiple of 3 and so has no name.
  for (const auto& [idc, name] : std::vector<std::pair<int, std::string>>{{30, "1"},
                                                                          {93, "3.1"},
                                                                          {123, "4.1"},
                                                                          {150, "5"},
                                                                          {186, "6.2"},
                                                                          {255, "8.5"},
                                                                          {124, ""},
                                                                          {0, ""}}) {
    EXPECT_EQ(corvalin::hevc_level_name(idc), name) << idc;
  }
  using corvalin::HevcProfile;
  // Builds a range extensions profile from its limits. The depth flags add up: 8 bits set all
  // three, 10 bits set two, and 16 bits set none. Likewise 4:2:0 sets both chroma flags and 4:4:4
  // neither.
  const auto rext = [](int depth, int chroma, bool intra, bool one_picture) {
    HevcProfile p;
    p.profile_idc = 4;
    p.max_12bit = depth <= 12;
    p.max_10bit = depth <= 10;
    p.max_8bit = depth <= 8;
    p.max_422chroma = chroma <= 422;
    p.max_420chroma = chroma <= 420;
    // A still picture profile is also an intra profile, so one_picture sets both flags even if
    // intra is false.
    p.intra = intra || one_picture;
    p.one_picture_only = one_picture;
    return p;
  };
  HevcProfile by_compatibility;
  // Compatibility flag 0 is the highest bit, so flag 2, for Main 10, is bit 29. The profile number
  // itself is not set here, so the name has to come from this flag.
  by_compatibility.compatibility = 1u << (31 - 2);
  // The last two rows are combinations without a profile name, 16 bits in 4:4:4 without intra and
  // 16 bits in 4:2:0 with it. They must give an empty name, not the nearest one.
  const struct {
    const char* name;
    HevcProfile profile;
  } hevc_profiles[] = {
      {"main10", by_compatibility},
      {"main-intra", rext(8, 420, true, false)},
      {"main12", rext(12, 420, false, false)},
      {"main422-10", rext(10, 422, false, false)},
      {"main422-12-intra", rext(12, 422, true, false)},
      {"main444-8", rext(8, 444, false, false)},
      {"main444-intra", rext(8, 444, true, false)},
      {"main444-stillpicture", rext(8, 444, true, true)},
      {"main444-10-intra", rext(10, 444, true, false)},
      {"main444-16-intra", rext(16, 444, true, false)},
      {"", rext(16, 444, false, false)},
      {"", rext(16, 420, true, false)},
  };
  for (const auto& row : hevc_profiles) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::hevc_profile_name(row.profile), row.name);
  }
}
