// --reproduce gives the options of the encoder version that made the encode:
// where a version took an option in another form, or set a value itself, its
// encodes get that version's options (each case found by re-encoding with a
// build of that version).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/pane_entries.hpp"
#include "core/parse.hpp"
#include "core/reproduce.hpp"
#include "core/shell_quoting.hpp"

namespace corvalin {
namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// A lossless encode (--qp 0) of x264 r2705, which left i8x8 out of both
// partition lists itself.
const std::string x264_r2705_lossless =
    "x264 - core 148 r2705 3f5ed56 - H.264/MPEG-4 AVC codec - Copyleft 2003-2016 - "
    "http://www.videolan.org/x264.html - options: cabac=1 ref=3 deblock=1:0:0 "
    "analyse=0x1:0x111 me=hex subme=7 psy=0 mixed_ref=1 me_range=16 chroma_me=1 trellis=0 "
    "8x8dct=1 cqm=0 deadzone=21,11 fast_pskip=0 chroma_qp_offset=0 threads=2 "
    "lookahead_threads=1 sliced_threads=0 nr=0 decimate=1 interlaced=0 bluray_compat=0 "
    "constrained_intra=0 bframes=0 weightp=2 keyint=250 keyint_min=25 scenecut=40 "
    "intra_refresh=0 rc=cqp mbtree=0 qp=0";

// x264 r1795 --open-gop normal.
const std::string x264_r1795_open_gop =
    "x264 - core 108 r1795 ca8f00c - H.264/MPEG-4 AVC codec - Copyleft 2003-2010 - "
    "http://www.videolan.org/x264.html - options: cabac=1 ref=3 deblock=1:0:0 "
    "analyse=0x3:0x113 me=hex subme=7 psy=1 psy_rd=1.00:0.00 mixed_ref=1 me_range=16 "
    "chroma_me=1 trellis=1 8x8dct=1 cqm=0 deadzone=21,11 fast_pskip=1 chroma_qp_offset=-2 "
    "threads=22 sliced_threads=0 nr=0 decimate=1 interlaced=0 constrained_intra=0 bframes=3 "
    "b_pyramid=2 b_adapt=1 b_bias=0 direct=1 weightb=1 open_gop=1 weightp=2 keyint=250 "
    "keyint_min=25 scenecut=40 intra_refresh=0 rc_lookahead=40 rc=crf mbtree=1 crf=23.0 "
    "qcomp=0.60 qpmin=0 qpmax=51 qpstep=4 ip_ratio=1.40 aq=1:1.00";

// The medium encode of an x265 release (tests/fixtures/explain/versions).
std::string x265_medium(const std::string& version) {
  std::ifstream file(std::string(CORVALIN_FIXTURES) + "/explain/versions/x265-" + version + ".txt",
                     std::ios::binary);
  std::string header;
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with("header\t")) header = line.substr(7);
    if (line.starts_with("medium\t-\t\t")) return header + line.substr(10);
  }
  ADD_FAILURE() << "no medium encode of x265 " << version;
  return {};
}

// The medium encode with each pair's first text made the second.
std::string x265_changed(const std::string& version,
                         const std::vector<std::pair<std::string, std::string>>& changes) {
  std::string text = x265_medium(version);
  for (const auto& [from, to] : changes) text = replaced(text, " " + from + " ", " " + to + " ");
  return text;
}

struct Answer {
  std::string line;
  std::vector<std::string> not_reproducible;  // in every form
  std::vector<std::string> not_by_encoder;    // in the encoder's form only
};

Answer reproduced(const std::string& text) {
  const ParsedSettings parsed = parse(text);
  const std::vector<std::string_view> entries = pane_entries(parsed.items, false);
  const Reproduction reproduction = reproduce(text, entries, nullptr);
  Answer answer{shell_join(reproduce_arguments(reproduction, ReproduceForm::encoder)), {}, {}};
  for (const ReproduceNote& note : reproduction.not_reproducible) {
    if (!note.form) answer.not_reproducible.push_back(note.key);
    if (note.form == ReproduceForm::encoder) answer.not_by_encoder.push_back(note.key);
  }
  return answer;
}

TEST(ReproduceByVersion, GivesWhatThatVersionTakesAndLeavesWhatItSetsItself) {
  const struct {
    const char* name;
    std::string text;
    std::string expected;
    std::vector<std::string> not_reproducible;
  } rows[] = {
      // x264 r2438 to r2968 drop i8x8 from a lossless encode's partitions.
      {"x264 r2705 lossless without i8x8",
       x264_r2705_lossless,
       "--preset medium --tune psnr --qp 0 --no-mbtree",
       {}},
      {"x264 r2705 lossless, partitions of the user's",
       replaced(x264_r2705_lossless, "analyse=0x1:0x111", "analyse=0x1:0x101"),
       "--preset medium --tune psnr --qp 0 --partitions b8x8,i4x4 --no-mbtree",
       {}},
      {"x264 r2969 keeps i8x8 in lossless",
       replaced(x264_r2705_lossless, "core 148 r2705 3f5ed56", "core 152 r2969 d4099dd"),
       "--preset medium --tune psnr --qp 0 --partitions p8x8,b8x8,i4x4 --no-mbtree",
       {"analyse"}},
      // Lossless also turns trellis, fast-pskip and B-frames off, and 8x8dct
      // with CAVLC below subme 6.
      {"x264 r2705 CAVLC lossless without 8x8dct",
       replaced(replaced(x264_r2705_lossless, "cabac=1", "cabac=0"), "subme=7 psy=0",
                "subme=5 psy=0"),
       "--preset medium --tune psnr --qp 0 --no-cabac --subme 5 --no-mbtree",
       {}},
      {"x264 r2705 CAVLC lossless, 8x8dct off at subme 7 is the user's",
       replaced(replaced(x264_r2705_lossless, "cabac=1", "cabac=0"), "8x8dct=1", "8x8dct=0"),
       "--preset medium --tune psnr --qp 0 --no-cabac --no-8x8dct --no-mbtree",
       {}},
      {"x264 r2705 drops i8x8 only in lossless",
       replaced(x264_r2705_lossless, "rc=cqp mbtree=0 qp=0", "rc=cqp mbtree=0 qp=20"),
       "--preset medium --tune psnr --qp 20 --partitions p8x8,b8x8,i4x4 --trellis 0 "
       "--no-fast-pskip --bframes 0 --no-mbtree",
       {"analyse"}},
      // Before r1935 --open-gop takes none, normal or bluray.
      {"x264 r1795 open GOP by name",
       x264_r1795_open_gop,
       "--preset medium --crf 23.0 --open-gop normal",
       {}},
      {"x264 r1795 Blu-ray open GOP",
       replaced(x264_r1795_open_gop, "open_gop=1", "open_gop=2"),
       "--preset medium --crf 23.0 --open-gop bluray",
       {}},
      {"x264 r1935 open GOP as a switch",
       replaced(replaced(x264_r1795_open_gop, "core 108 r1795", "core 115 r1935"), "qpmax=51",
                "qpmax=69"),
       "--preset medium --crf 23.0 --open-gop",
       {}},
      // x265 before 3.4: recursion skip is a switch, from 3.4 a mode.
      {"x265 3.3 rskip off",
       x265_changed("3.3", {{"rskip", "no-rskip"}}),
       "--preset medium --crf 28.0 --no-rskip",
       {}},
      {"x265 3.4 rskip off",
       x265_changed("3.4", {{"rskip", "no-rskip"}}),
       "--preset medium --crf 28.0 --rskip 0",
       {}},
      // x265 before 2.9 turns aq and cutree off itself under rc-grain (and
      // with aq off makes the quantiser group the CTU).
      {"x265 2.8 rc-grain",
       x265_changed("2.8", {{"aq-mode=1", "aq-mode=0"},
                            {"cutree", "no-cutree"},
                            {"qg-size=32", "qg-size=64"},
                            {"no-rc-grain", "rc-grain"}}),
       "--preset medium --crf 28.0 --rc-grain",
       {}},
      {"x265 2.9 rc-grain with aq and cutree off",
       x265_changed("2.9", {{"aq-mode=1", "aq-mode=0"},
                            {"cutree", "no-cutree"},
                            {"qg-size=32", "qg-size=64"},
                            {"no-rc-grain", "rc-grain"}}),
       "--preset medium --crf 28.0 --aq-mode 0 --no-cutree --rc-grain",
       {}},
      {"x265 2.8 aq off without rc-grain",
       x265_changed("2.8", {{"aq-mode=1", "aq-mode=0"}}),
       "--preset medium --crf 28.0 --aq-mode 0",
       {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Answer answer = reproduced(row.text);
    EXPECT_EQ(answer.line, row.expected);
    EXPECT_EQ(answer.not_reproducible, row.not_reproducible);
  }
}

}  // namespace
}  // namespace corvalin

namespace corvalin {
namespace {

// The x265 program of some versions fails on an option it takes: the line
// still gives it (for a newer x265) and the encoder form's note says so.
TEST(ReproduceByVersion, SaysWhereTheVersionsOwnProgramFailsOnAnOption) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> not_by_encoder;
  } rows[] = {
      {"x265 3.3 without copy-pic",
       x265_changed("3.3", {{"copy-pic=1", "copy-pic=0"}}),
       {"copy-pic"}},
      {"x265 3.4 without copy-pic", x265_changed("3.4", {{"copy-pic=1", "copy-pic=0"}}), {}},
      {"x265 3.2 zones",
       x265_changed("3.2",
                    {{"zone-count=0", "zone-count=1 zones: start-frame=0 end-frame=1 qp=20"}}),
       {"zones"}},
      {"x265 3.3 zones",
       x265_changed("3.3",
                    {{"zone-count=0", "zone-count=1 zones: start-frame=0 end-frame=1 qp=20"}}),
       {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(reproduced(row.text).not_by_encoder, row.not_by_encoder);
  }
}

}  // namespace
}  // namespace corvalin
