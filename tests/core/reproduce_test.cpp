#include "core/reproduce.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pane_entries.hpp"
#include "core/parse.hpp"

namespace corvalin {
namespace {

const std::string x264_medium =
    "x264 - core 164 r3095 baee400 - H.264/MPEG-4 AVC codec - options: cabac=1 ref=3 "
    "deblock=1:0:0 analyse=0x3:0x113 me=hex subme=7 psy=1 psy_rd=1.00:0.00 mixed_ref=1 "
    "me_range=16 chroma_me=1 trellis=1 8x8dct=1 cqm=0 deadzone=21,11 fast_pskip=1 "
    "chroma_qp_offset=-2 threads=2 lookahead_threads=1 sliced_threads=0 nr=0 decimate=1 "
    "interlaced=0 bluray_compat=0 constrained_intra=0 bframes=3 b_pyramid=2 b_adapt=1 b_bias=0 "
    "direct=1 weightb=1 open_gop=0 weightp=2 keyint=250 keyint_min=25 scenecut=40 "
    "intra_refresh=0 rc_lookahead=40 rc=crf mbtree=1 crf=23.0 qcomp=0.60 qpmin=0 qpmax=69 "
    "qpstep=4 ip_ratio=1.40 aq=1:1.00";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

std::string encoder_line(const std::string& text, const StreamFacts* facts = nullptr,
                         ReproduceForm form = ReproduceForm::encoder) {
  const ParsedSettings parsed = parse(text);
  const std::vector<std::string_view> entries = pane_entries(parsed.items, false);
  return shell_join(reproduce_arguments(reproduce(text, entries, facts), form));
}

Reproduction reproduction_of(const std::string& text) {
  const ParsedSettings parsed = parse(text);
  const std::vector<std::string_view> entries = pane_entries(parsed.items, false);
  return reproduce(text, entries, nullptr);
}

TEST(Reproduce, X264RulesGiveTheEncodersOwnOptions) {
  struct Row {
    const char* name;
    std::string from, to;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"preset alone", "ref=3", "ref=3", "--preset medium --crf 23.0"},
      {"switch off", "cabac=1", "cabac=0", "--preset medium --crf 23.0 --no-cabac"},
      {"deblock offsets", "deblock=1:0:0", "deblock=1:-1:-1",
       "--preset medium --crf 23.0 --deblock -1:-1"},
      {"deblock off", "deblock=1:0:0", "deblock=0:0:0", "--preset medium --crf 23.0 --no-deblock"},
      {"partitions", "analyse=0x3:0x113", "analyse=0x3:0x133",
       "--preset medium --crf 23.0 --partitions p8x8,p4x4,b8x8,i8x8,i4x4"},
      {"chroma offset is the user's, without x264's psy adjustment", "chroma_qp_offset=-2",
       "chroma_qp_offset=1", "--preset medium --crf 23.0 --chroma-qp-offset 3"},
      {"deadzone", "deadzone=21,11", "deadzone=10,11",
       "--preset medium --crf 23.0 --deadzone-inter 10"},
      {"keyint infinite states min-keyint: x264 derives it from the frame rate alone",
       "keyint=250 keyint_min=25", "keyint=infinite keyint_min=25",
       "--preset medium --crf 23.0 --keyint infinite --min-keyint 25"},
      {"min-keyint given", "keyint_min=25", "keyint_min=3",
       "--preset medium --crf 23.0 --min-keyint 3"},
      {"interlaced", "interlaced=0", "interlaced=bff", "--preset medium --crf 23.0 --bff"},
      {"b-pyramid and direct by name", "b_pyramid=2 b_adapt=1 b_bias=0 direct=1",
       "b_pyramid=1 b_adapt=1 b_bias=0 direct=2",
       "--preset medium --crf 23.0 --b-pyramid strict --direct temporal"},
      {"aq strength carries its mode", "aq=1:1.00", "aq=1:0.50",
       "--preset medium --crf 23.0 --aq-mode 1 --aq-strength 0.50"},
      {"qp", "rc=crf mbtree=1 crf=23.0", "rc=cqp mbtree=1 qp=20", "--preset medium --qp 20"},
      {"two pass", "rc=crf mbtree=1 crf=23.0", "rc=2pass mbtree=1 bitrate=300",
       "--preset medium --pass 2 --bitrate 300"},
      {"unknown key passes as itself", "aq=1:1.00", "aq=1:1.00 newkey=7",
       "--preset medium --crf 23.0 --newkey 7"},
      {"bytes 0x80-0xFF quoted", "aq=1:1.00", "aq=1:1.00 k\xe9y=\xff",
       "--preset medium --crf 23.0 '--k\xe9y' '\xff'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(encoder_line(replaced(x264_medium, row.from, row.to)), row.expected);
  }
}

TEST(Reproduce, SaysWhatItCannotReproduceOrDidNotVerify) {
  const auto keys = [](const std::vector<ReproduceNote>& notes) {
    std::vector<std::string> list;
    for (const ReproduceNote& note : notes) list.push_back(note.key);
    return list;
  };
  // Without stream facts HandBrake's colour is not known either.
  EXPECT_EQ(keys(reproduction_of(replaced(x264_medium, "cqm=0", "cqm=2")).not_reproducible),
            (std::vector<std::string>{"cqm", "colour"}));
  EXPECT_EQ(
      keys(reproduction_of(replaced(x264_medium, "aq=1:1.00", "aq=1:1.00 zones")).not_reproducible),
      (std::vector<std::string>{"zones", "colour"}));
  const Reproduction unknown = reproduction_of(x264_medium + " newkey=1");
  ASSERT_EQ(unknown.unverified.size(), 1u);
  EXPECT_EQ(unknown.unverified[0].key, "newkey");
  // An item that is byte 0 is no key; the items behind it still count, as in the pane.
  const Reproduction zero = reproduction_of(x264_medium + std::string(" \0 cabac=0", 10));
  ASSERT_EQ(zero.options.size(), 1u);
  EXPECT_EQ(zero.options[0].name, "no-cabac");
  EXPECT_FALSE(reproduction_of("no settings here").encoder.has_value());
}

TEST(Reproduce, StreamFactsGiveProfileLevelDepthAndColour) {
  StreamFacts facts;
  facts.profile = "high10";
  facts.level = "3";
  facts.bit_depth_luma = facts.bit_depth_chroma = 10;
  facts.colour_primaries = 9;
  facts.transfer_characteristics = 16;
  facts.matrix_coefficients = 9;
  facts.full_range = false;
  EXPECT_EQ(encoder_line(x264_medium, &facts),
            "--preset medium --crf 23.0 --level 3 --output-depth 10 --colorprim bt2020 "
            "--transfer smpte2084 --colormatrix bt2020nc --range tv");
  EXPECT_EQ(encoder_line(x264_medium, &facts, ReproduceForm::ffmpeg),
            "-c:v libx264 -preset medium -crf 23.0 -pix_fmt yuv420p10le -x264-params "
            "level=3:colorprim=bt2020:transfer=smpte2084:colormatrix=bt2020nc:fullrange=off");
}

TEST(Reproduce, ParameterListsUseTheParsersSyntax) {
  const std::string text =
      replaced(replaced(x264_medium, "cabac=1", "cabac=0"), "deblock=1:0:0", "deblock=1:-1:-1");
  EXPECT_EQ(encoder_line(text, nullptr, ReproduceForm::ffmpeg),
            "-c:v libx264 -preset medium -crf 23.0 -x264-params cabac=0:deblock=-1,-1");
  EXPECT_EQ(encoder_line(text, nullptr, ReproduceForm::handbrake),
            "--encoder x264 --encoder-preset medium --quality 23.0 --encopts "
            "keyint=250:min-keyint=25:cabac=0:deblock=-1,-1");
}

}  // namespace
}  // namespace corvalin
