/*
 * Checks the way from a settings text back to a command line for the same encode, in the forms of
 * the encoder's own program, ffmpeg and HandBrake. Most tests change a few keys of a known text,
 * run it through parse, pane_entries and reproduce, and compare the joined arguments; others read
 * the notes on what a form cannot give or what was not verified. StreamFacts add what a stream's
 * parameter sets know, such as level, bit depth and range. The shared texts are built from one
 * another at start-up, so their definitions have to stay in this order.
 */
#include "core/reproduce.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/loaded_settings.hpp"
#include "core/pane_entries.hpp"
#include "core/parse.hpp"
#include "core/re_parse2.hpp"
#include "core/render_reproduce.hpp"
#include "core/shell_quoting.hpp"
#include "core/tag_settings.hpp"

namespace corvalin {
namespace {

// Unchanged, this text gives just "--preset medium --crf 23.0", so any further option in an
// expected line comes from a row's change or its facts. The tests search it for exact pieces such
// as "core 164 r3095 baee400" or "rc=crf mbtree=1 crf=23.0"; rewording or reordering the keys
// breaks those replacements.
const std::string x264_medium =
    "x264 - core 164 r3095 baee400 - H.264/MPEG-4 AVC codec - options: cabac=1 ref=3 "
    "deblock=1:0:0 analyse=0x3:0x113 me=hex subme=7 psy=1 psy_rd=1.00:0.00 mixed_ref=1 "
    "me_range=16 chroma_me=1 trellis=1 8x8dct=1 cqm=0 deadzone=21,11 fast_pskip=1 "
    "chroma_qp_offset=-2 threads=2 lookahead_threads=1 sliced_threads=0 nr=0 decimate=1 "
    "interlaced=0 bluray_compat=0 constrained_intra=0 bframes=3 b_pyramid=2 b_adapt=1 b_bias=0 "
    "direct=1 weightb=1 open_gop=0 weightp=2 keyint=250 keyint_min=25 scenecut=40 "
    "intra_refresh=0 rc_lookahead=40 rc=crf mbtree=1 crf=23.0 qcomp=0.60 qpmin=0 qpmax=69 "
    "qpstep=4 ip_ratio=1.40 aq=1:1.00";

// x265's header and the keys a test needs; the rest is medium's.
const std::string x265_header =
    "x265 (build 199) - 3.5+1-f0c1022b6:[Linux][GCC 12.2.0][64 bit] 8bit+10bit+12bit - "
    "H.265/HEVC codec - Copyright 2013-2018 (c) Multicoreware, Inc - http://x265.org - options: ";

// Luma and chroma get the same depth, and the level is fixed at "1", which is where the level 1 in
// the expected lines comes from. Colour and range keep their defaults. chroma_format counts as in
// the H.264 standard: 0 is gray, 1 is 4:2:0, 2 is 4:2:2 and 3 is 4:4:4.
StreamFacts facts_of(std::string profile, int bit_depth, int chroma_format) {
  StreamFacts facts;
  facts.profile = std::move(profile);
  facts.level = "1";
  facts.bit_depth_luma = facts.bit_depth_chroma = bit_depth;
  facts.chroma_format_idc = chroma_format;
  return facts;
}

// Changes the first match alone. When from is not in the text, find gives npos and replace throws,
// so a row cannot quietly test the unchanged text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// The streams that the tables of forms and of versions share: x264 medium in
// other profiles and ranges, and from older revisions.
const StreamFacts high = facts_of("high", 8, 1);
const StreamFacts gray = facts_of("high", 8, 0);
const StreamFacts yuv444 = facts_of("high444", 8, 3);
// A lambda called on the spot sets the one further field and still leaves the shared object const.
const StreamFacts full = [] {
  StreamFacts facts = facts_of("high", 8, 1);
  facts.full_range = true;
  return facts;
}();
// A range set to false is not the same as one left unset: from r3095 on false can bring "--range
// tv", while facts without a range bring no range option.
const StreamFacts limited = [] {
  StreamFacts facts = facts_of("high", 8, 1);
  facts.full_range = false;
  return facts;
}();
// The revision alone moves the text to the table of r1802-r2035; the options stay medium's and
// still give that preset there.
const std::string x264_r2000 = replaced(x264_medium, "core 164 r3095 baee400", "core 115 r2000 a");
// x264 r2836 to r2968 turn 8x8dct off for 4:4:4 with CABAC.
const std::string x264_r2900_no_8x8dct =
    replaced(replaced(replaced(x264_medium, "core 164 r3095 baee400", "core 155 r2900 7d0ff22"),
                      "analyse=0x3:0x113", "analyse=0x1:0x111"),
             "8x8dct=1", "8x8dct=0");
// x264 adds 6 to the chroma offset of 4:4:4 with psy.
const std::string x264_r2900_444 =
    replaced(x264_r2900_no_8x8dct, "chroma_qp_offset=-2", "chroma_qp_offset=4");

// Runs the whole way from text to shell-quoted line. reproduce gets the full text beside its
// entries, because the header in front of the options names the encoder and its version, and both
// decide which options exist and which values are the preset's. parsed is kept in a variable, so
// it outlives the entries taken from it.
std::string encoder_line(const std::string& text, const StreamFacts* facts = nullptr,
                         ReproduceForm form = ReproduceForm::encoder) {
  const ParsedSettings parsed = parse(text);
  const std::vector<std::string_view> entries = pane_entries(parsed.items, false);
  return shell_join(reproduce_arguments(reproduce(text, entries, facts), form));
}

// parsed and entries end with this function while the result lives on, so nothing in a
// Reproduction may point into them.
Reproduction reproduction_of(const std::string& text) {
  const ParsedSettings parsed = parse(text);
  const std::vector<std::string_view> entries = pane_entries(parsed.items, false);
  return reproduce(text, entries, nullptr);
}

// Options follow the preset and the rate, and appear where the text differs from what the preset
// and x264 itself would give. Values are turned back into what a user would type, so a number in
// the line need not be the one in the text.
TEST(Reproduce, X264RulesGiveTheEncodersOwnOptions) {
  struct Row {
    const char* name;
    // The first row replaces ref=3 by itself and so tests the unchanged text.
    std::string from, to;
    // The text's chroma offset includes the -2 that x264 adds for psy, so a written 1 was a given
    // 3. keyint_min=25 is a tenth of keyint=250, which x264 works out alone, and is left out; 3 is
    // stated. In analyse, 0x133 has the bit 0x20 more than 0x113, which adds p4x4 to the list of
    // partitions.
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
  // A fresh copy of medium's text is changed for each row, so rows do not build on one another.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(encoder_line(replaced(x264_medium, row.from, row.to)), row.expected);
  }
}

// Puts the same settings through the three forms. The encoder's form uses its program's options.
// ffmpeg takes preset, rate, pixel format and the like as options of its own and the rest in
// -x264-params or -x265-params, and HandBrake does the same with --encopts. The rows pick settings
// where a tool needs another spelling, or where a version's own behaviour explains a value.
TEST(Reproduce, EachFormSpellsWhatItsToolTakes) {
  // Leaves mbtree out altogether, so no option for it is expected in the rows that use this text.
  const std::string x264_qp = replaced(x264_medium, "rc=crf mbtree=1 crf=23.0", "rc=cqp qp=20");
  // Unlike the text above, this one states mbtree=0, which is why its lines carry --no-mbtree or
  // mbtree=0.
  const std::string x264_lossless =
      replaced(x264_medium, "rc=crf mbtree=1 crf=23.0", "rc=cqp mbtree=0 qp=0");
  // Profile and chroma format differ on purpose: x264 writes lossless as High 4:4:4 Predictive
  // even for 4:2:0 pictures.
  const StreamFacts lossless_8 = facts_of("high444", 8, 1);
  const StreamFacts lossless_10 = facts_of("high444", 10, 1);
  const StreamFacts high422 = facts_of("high422", 8, 2);
  const struct {
    const char* name;
    // The wavefront rows turn on the number of CTUs. 128x64 with CTUs of 64 is two columns and one
    // row, where x265 drops wavefront itself and no-wpp says nothing about the user. With ctu=32
    // the same picture has four columns and two rows, and 320x180 with CTUs of 64 has five and
    // three, so there --no-wpp has to be given.
    std::string text;
    // Null means the text alone is known. The x265 rows need no facts, since the chroma format
    // stands in the text as input-csp; x264 writes none, so its 4:4:4, 4:2:2 and gray rows take it
    // from here.
    const StreamFacts* facts;
    // HandBrake has no constant quantiser, so qp 20 becomes quality 20. Lossless is quality 0 at 8
    // bits and -12 at 10 bits, six less for each further bit. Its lists for x264 restate keyint
    // and min-keyint even at the preset's values, while those for x265 do not.
    ReproduceForm form;
    // For x265 2.9 the written offsets 6 and 7 lose the 6 the encoder added, which leaves 0 and 1,
    // so --crqpoffs 1 alone is given; 3.5 adds nothing and both stay. Among the lines of the
    // encoder's form, --profile stands just where 8x8dct is off in 4:2:0: with it on, x264 arrives
    // at High without being told.
    std::string expected;
  } rows[] = {
      // x264_param_parse and x265_param_parse read deblock=0 as offsets 0, on.
      {"deblock off keeps its no- name", replaced(x264_medium, "deblock=1:0:0", "deblock=0:0:0"),
       nullptr, ReproduceForm::ffmpeg,
       "-c:v libx264 -preset medium -crf 23.0 -x264-params no-deblock=1"},
      // x264 took --range from r2117 on, --fullrange before.
      {"x264 full range", x264_medium, &full, ReproduceForm::encoder,
       "--preset medium --crf 23.0 --level 1 --range pc"},
      {"x264 r2000 full range", x264_r2000, &full, ReproduceForm::encoder,
       "--preset medium --crf 23.0 --level 1 --fullrange on"},
      {"x264 r2000 limited range", x264_r2000, &limited, ReproduceForm::encoder,
       "--preset medium --crf 23.0 --level 1"},
      // libx264 follows the frames' field order over its parameters.
      {"ffmpeg: x264 top field first", replaced(x264_medium, "interlaced=0", "interlaced=tff"),
       nullptr, ReproduceForm::ffmpeg,
       "-c:v libx264 -preset medium -crf 23.0 -top 1 -x264-params tff=1"},
      {"ffmpeg: x264 bottom field first", replaced(x264_medium, "interlaced=0", "interlaced=bff"),
       nullptr, ReproduceForm::ffmpeg,
       "-c:v libx264 -preset medium -crf 23.0 -top 0 -x264-params bff=1"},
      // Before 3.1 x265 adds 6 to the chroma offsets of 4:4:4 with psy-rd.
      // (These few keys are nearest slower in 2.9's table.)
      {"x265 2.9 4:4:4 chroma offsets",
       replaced(x265_header, "3.5+1-f0c1022b6", "2.9") +
           "input-csp=3 psy-rd=2.00 cbqpoffs=6 crqpoffs=7 rc=crf crf=28.0 weightp sao b-intra",
       nullptr, ReproduceForm::encoder, "--preset slower --crf 28.0 --crqpoffs 1 --input-csp i444"},
      {"x265 3.5 4:4:4 chroma offsets",
       x265_header +
           "input-csp=3 psy-rd=2.00 cbqpoffs=6 crqpoffs=7 rc=crf crf=28.0 weightp sao b-intra",
       nullptr, ReproduceForm::encoder,
       "--preset medium --crf 28.0 --cbqpoffs 6 --crqpoffs 7 --input-csp i444"},
      // x265 turns wavefront off itself below two CTU rows or three columns.
      {"x265 wavefront off where x265 keeps it",
       x265_header + "input-res=320x180 no-wpp rc=crf crf=28.0 weightp sao b-intra", nullptr,
       ReproduceForm::encoder, "--preset medium --crf 28.0 --no-wpp"},
      {"x265 wavefront off where x265 turns it off",
       x265_header + "input-res=128x64 no-wpp rc=crf crf=28.0 weightp sao b-intra", nullptr,
       ReproduceForm::encoder, "--preset medium --crf 28.0"},
      {"x265 wavefront off with smaller CTUs",
       x265_header + "input-res=128x64 ctu=32 no-wpp rc=crf crf=28.0 weightp sao b-intra", nullptr,
       ReproduceForm::encoder, "--preset medium --crf 28.0 --ctu 32 --no-wpp"},
      {"x264 r2900 4:4:4 with CABAC: 8x8dct off is x264's", x264_r2900_444, &yuv444,
       ReproduceForm::encoder, "--preset medium --crf 23.0 --level 1 --output-csp i444"},
      {"ffmpeg: x264 r2900 4:4:4 with CABAC", x264_r2900_444, &yuv444, ReproduceForm::ffmpeg,
       "-c:v libx264 -preset medium -crf 23.0 -pix_fmt yuv444p -x264-params level=1"},
      {"x264 r2900 4:2:0: 8x8dct off is the user's", x264_r2900_no_8x8dct, &high,
       ReproduceForm::encoder, "--preset medium --crf 23.0 --no-8x8dct --profile high --level 1"},
      {"x264 r2969 4:4:4: 8x8dct off is the user's", replaced(x264_r2900_444, "r2900", "r2969"),
       &yuv444, ReproduceForm::encoder,
       "--preset medium --crf 23.0 --no-8x8dct --level 1 --output-csp i444"},
      {"x264 r2900 4:4:4 with CAVLC: 8x8dct off is the user's",
       replaced(x264_r2900_444, "cabac=1", "cabac=0"), &yuv444, ReproduceForm::encoder,
       "--preset medium --crf 23.0 --no-cabac --no-8x8dct --level 1 --output-csp i444"},
      {"x265 wavefront on is every preset's",
       x265_header + "input-res=320x180 wpp rc=crf crf=28.0 weightp sao b-intra", nullptr,
       ReproduceForm::encoder, "--preset medium --crf 28.0"},
      {"ffmpeg: x265 wavefront on",
       x265_header + "input-res=320x180 wpp rc=crf crf=28.0 weightp sao b-intra", nullptr,
       ReproduceForm::ffmpeg, "-c:v libx265 -preset medium -crf 28.0"},
      // weightp, sao and b-intra keep tune fastdecode away.
      {"x265 deblock off", x265_header + "rc=crf crf=28.0 weightp sao b-intra no-deblock", nullptr,
       ReproduceForm::handbrake,
       "--encoder x265 --encoder-preset medium --quality 28.0 --encopts no-deblock=1"},
      // HandBrake overrides a qp in the list with its own crf.
      {"HandBrake: a qp as the nearest quality", x264_qp, &high, ReproduceForm::handbrake,
       "--encoder x264 --encoder-preset medium --quality 20 --encopts "
       "keyint=250:min-keyint=25:colorprim=undef:transfer=undef:colormatrix=undef:level=1"},
      {"HandBrake: x264 lossless as crf 0", x264_lossless, &lossless_8, ReproduceForm::handbrake,
       "--encoder x264 --encoder-preset medium --quality 0 --encopts "
       "keyint=250:min-keyint=25:colorprim=undef:transfer=undef:colormatrix=undef:mbtree=0:"
       "level=1"},
      // Lossless is High 4:4:4 Predictive of x264's own choosing.
      {"x264 lossless needs no profile", x264_lossless, &lossless_10, ReproduceForm::encoder,
       "--preset medium --qp 0 --no-mbtree --level 1 --output-depth 10"},
      {"HandBrake: 10-bit lossless less the depth's offset", x264_lossless, &lossless_10,
       ReproduceForm::handbrake,
       "--encoder x264_10bit --encoder-preset medium --quality -12 --encopts "
       "keyint=250:min-keyint=25:colorprim=undef:transfer=undef:colormatrix=undef:mbtree=0:"
       "level=1"},
      // HandBrake encodes 4:2:0 unless the profile asks for more.
      {"HandBrake: x264 4:2:2 by its profile", x264_medium, &high422, ReproduceForm::handbrake,
       "--encoder x264 --encoder-preset medium --quality 23.0 --encoder-profile high422 --encopts "
       "keyint=250:min-keyint=25:colorprim=undef:transfer=undef:colormatrix=undef:level=1"},
      {"HandBrake: x265 4:4:4 by its profile", x265_header + "input-csp=3 rc=crf crf=28.0", nullptr,
       ReproduceForm::handbrake,
       "--encoder x265 --encoder-preset medium --quality 28.0 --encoder-profile main444-8"},
      // ffmpeg converts to gray as full range.
      {"ffmpeg: gray in TV range", x264_medium, &gray, ReproduceForm::ffmpeg,
       "-c:v libx264 -preset medium -crf 23.0 -pix_fmt gray -color_range tv -x264-params "
       "level=1"},
      // HandBrake sets the pixel aspect and the headers after the list.
      {"HandBrake: sar index as pixel aspect", x265_header + "rc=crf crf=28.0 sar=14", nullptr,
       ReproduceForm::handbrake,
       "--encoder x265 --encoder-preset medium --quality 28.0 --custom-anamorphic "
       "--pixel-aspect 4:3"},
      {"extended sar: the width and height alone",
       x265_header + "rc=crf crf=28.0 sar=255 sar-width : sar-height=7:5", nullptr,
       ReproduceForm::encoder, "--preset medium --crf 28.0 --sar 7:5"},
      {"HandBrake: extended sar",
       x265_header + "rc=crf crf=28.0 sar=255 sar-width : sar-height=7:5", nullptr,
       ReproduceForm::handbrake,
       "--encoder x265 --encoder-preset medium --quality 28.0 --custom-anamorphic "
       "--pixel-aspect 7:5"},
      {"HandBrake: repeated headers", x265_header + "rc=crf crf=28.0 repeat-headers", nullptr,
       ReproduceForm::handbrake,
       "--encoder x265 --encoder-preset medium --quality 28.0 --inline-parameter-sets"},
      // A count of one picture is what makes x265 write Main Still Picture.
      {"one picture", x265_header + "total-frames=1 rc=crf crf=28.0", nullptr,
       ReproduceForm::encoder, "--preset medium --crf 28.0 --frames 1"},
      {"ffmpeg: one picture", x265_header + "total-frames=1 rc=crf crf=28.0", nullptr,
       ReproduceForm::ffmpeg,
       "-c:v libx265 -preset medium -crf 28.0 -frames:v 1 -x265-params total-frames=1"},
      {"HandBrake: one picture", x265_header + "total-frames=1 rc=crf crf=28.0", nullptr,
       ReproduceForm::handbrake,
       "--encoder x265 --encoder-preset medium --quality 28.0 --stop-at frames:1 --encopts "
       "total-frames=1"},
      {"two pictures are the input's", x265_header + "total-frames=2 rc=crf crf=28.0", nullptr,
       ReproduceForm::encoder, "--preset medium --crf 28.0"},
  };
  for (const auto& row : rows) {
    // The row's name is shown with a failure; many rows differ in little more than a version or a
    // form.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(encoder_line(row.text, row.facts, row.form), row.expected);
  }
}

// x265 makes the quantisation group the CTU where neither aq nor a VBV is on
// as it opens; a --level-idc gives a crf encode its VBV only after that.
TEST(Reproduce, X265QuantisationGroupIsGivenWhereX265KeepsTheOption) {
  // These keys lead to slow with tune grain. With aq-mode=0 and no VBV, x265 would make the group
  // the CTU whatever was asked, so qg-size=64 tells nothing here. The rows append keys that change
  // this.
  const std::string grain = x265_header +
                            "psy-rd=4.00 psy-rdoq=10.00 qpstep=1 ipratio=1.10 pbratio=1.00 "
                            "aq-mode=0 no-cutree rc-grain rc=crf crf=28.0 qg-size=64";
  // Names no aq-mode, which counts as aq being on, and no qg-size, which the rows add.
  const std::string medium = x265_header + "rc=crf crf=28.0 weightp sao b-intra";
  // With aq off, maxrate and bufsize together make a VBV, so the 64 was really asked for and is
  // stated; maxrate alone does not, and lossless drops the group even with both. With aq on, the
  // value is simply held against the preset's: 32 is left out and 16 is stated.
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } rows[] = {
      {"grain without a VBV: the CTU, as x265 makes it", grain,
       "--preset slow --tune grain --crf 28.0"},
      {"grain with a level's VBV: the option keeps the CTU's size",
       grain + " vbv-maxrate=500 vbv-bufsize=500",
       "--preset slow --tune grain --crf 28.0 --qg-size 64 --vbv-maxrate 500 --vbv-bufsize 500"},
      {"a maxrate without a buffer is no VBV", grain + " vbv-maxrate=500",
       "--preset slow --tune grain --crf 28.0 --vbv-maxrate 500"},
      {"aq-motion keeps the option too", grain + " aq-motion",
       "--preset slow --tune grain --crf 28.0 --qg-size 64 --aq-motion"},
      {"lossless: the CTU whatever the VBV", grain + " vbv-maxrate=500 vbv-bufsize=500 lossless",
       "--preset slow --tune grain --crf 28.0 --vbv-maxrate 500 --vbv-bufsize 500 --lossless"},
      {"the preset's group with aq on", medium + " qg-size=32 vbv-maxrate=500 vbv-bufsize=500",
       "--preset medium --crf 28.0 --vbv-maxrate 500 --vbv-bufsize 500"},
      {"another group with aq on, aq-mode left out", medium + " qg-size=16",
       "--preset medium --crf 28.0 --qg-size 16"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(encoder_line(row.text), row.expected);
  }
}

// An option the version's own program does not take is left out of its
// command line and said; ffmpeg's and HandBrake's forms carry their own
// encoder.
TEST(Reproduce, TheEncoderFormGivesOnlyOptionsTheVersionTakes) {
  // The last row cuts " r2705 a" out of this header, which leaves "core 148" as the one hint to
  // the version.
  const std::string r2705 = replaced(x264_medium, "core 164 r3095 baee400", "core 148 r2705 a");
  const std::string r2000 = replaced(x264_medium, "core 164 r3095 baee400", "core 115 r2000 a");
  // Ten bits in 4:2:0. How the depth is asked for depends on the form: --output-depth for x264's
  // program and a pixel format for ffmpeg.
  const StreamFacts high10 = facts_of("high10", 10, 1);
  const StreamFacts high444 = facts_of("high444", 8, 3);
  const struct {
    const char* name;
    std::string text;
    const StreamFacts* facts;
    ReproduceForm form;
    // The -6 of the 4:4:4 rows follows from the unchanged chroma_qp_offset=-2. With psy x264 adds
    // -2, and 6 more for 4:4:4, so a user's -6 ends as -6 - 2 + 6 = -2.
    std::string expected;
    // Empty where the form can give everything. Otherwise a line begins with the option's key and
    // names the version that lacks it; without a revision in the header, the name of the chosen
    // table stands in for the version.
    std::vector<std::string> shortfalls;
  } rows[] = {
      {"x264 before --output-depth",
       r2705,
       &high10,
       ReproduceForm::encoder,
       "--preset medium --crf 23.0 --level 1",
       {"output-depth: x264 r2705 takes no --output-depth: a build for that bit depth makes it"}},
      {"ffmpeg's own libx264 takes the depth",
       r2705,
       &high10,
       ReproduceForm::ffmpeg,
       "-c:v libx264 -preset medium -crf 23.0 -pix_fmt yuv420p10le -x264-params level=1",
       {}},
      {"x264 with --output-depth",
       x264_medium,
       &high10,
       ReproduceForm::encoder,
       "--preset medium --crf 23.0 --level 1 --output-depth 10",
       {}},
      // (x264 adjusts the chroma offset of 4:4:4 otherwise.)
      {"x264 before --output-csp",
       r2000,
       &high444,
       ReproduceForm::encoder,
       "--preset medium --crf 23.0 --chroma-qp-offset -6 --level 1",
       {"output-csp: x264 r2000 takes no --output-csp"}},
      // The encode's own revision decides, not its table's build (r2000,
      // r2705): --output-csp came in r2017, --range replaced --fullrange in
      // r2117.
      {"x264 r2020 within a table of a build before --output-csp",
       replaced(r2000, "r2000", "r2020"),
       &high444,
       ReproduceForm::encoder,
       "--preset medium --crf 23.0 --chroma-qp-offset -6 --level 1 --output-csp i444",
       {}},
      {"x264 r2100 within a table of a build with --range",
       replaced(r2705, "r2705", "r2100"),
       &full,
       ReproduceForm::encoder,
       "--preset medium --crf 23.0 --level 1 --fullrange on",
       {}},
      {"x264 r2100 limited range is its default",
       replaced(r2705, "r2705", "r2100"),
       &limited,
       ReproduceForm::encoder,
       "--preset medium --crf 23.0 --level 1",
       {}},
      {"x264 without a revision: the table's build",
       replaced(r2705, " r2705 a", ""),
       &high10,
       ReproduceForm::encoder,
       "--preset medium --crf 23.0 --level 1",
       {"output-depth: x264 r2036-r2710, made with 0.148.2705 3f5ed56 takes no --output-depth: "
        "a build for that bit depth makes it"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(encoder_line(row.text, row.facts, row.form), row.expected);
    // encoder_line hands back nothing but the line, so the text is parsed and reproduced once more
    // to read the shortfalls.
    const ParsedSettings parsed = parse(row.text);
    const std::vector<std::string_view> entries = pane_entries(parsed.items, false);
    EXPECT_EQ(reproduce_shortfalls(reproduce(row.text, entries, row.facts), row.form),
              row.shortfalls);
  }
}

// The label comes off where the paste is loaded (core/inspector_label.hpp).
// The plain output says beside the line what its form cannot give.
TEST(Reproduce, ShortfallsAreThoseOfEveryFormAndOfTheFormAsked) {
  // One Reproduction serves both forms below: reproduce works without knowing the form, which is
  // chosen when the result is read.
  const Reproduction qp =
      reproduction_of(replaced(x264_medium, "rc=crf mbtree=1 crf=23.0", "rc=cqp qp=20"));
  // x264's program has --qp, so a constant quantiser loses nothing in its own form.
  EXPECT_TRUE(reproduce_shortfalls(qp, ReproduceForm::encoder).empty());
  // Without the stream's parameter sets HandBrake's colour is not known either.
  const std::vector<std::string> handbrake = reproduce_shortfalls(qp, ReproduceForm::handbrake);
  // The lines below index the list, so a wrong size has to end the test first. The note on colour
  // comes before the one on the rate.
  ASSERT_EQ(handbrake.size(), 2u);
  EXPECT_TRUE(handbrake[1].starts_with("rc: ")) << handbrake[1];
  EXPECT_NE(handbrake[1].find("--quality 20 is the nearest"), std::string::npos) << handbrake[1];
  EXPECT_TRUE(handbrake[0].starts_with("colour: ")) << handbrake[0];
}

// The labelled list goes through load_paste and the bare one through re_parse2, and both must end
// in the same command line. A label that stayed in the text would be read as part of the first key
// and change the line.
TEST(Reproduce, AMediaInspectorsLabelIsNoKey) {
  const std::string list = "cabac=0 / ref=3 / rc=cqp / qp=20";
  for (const std::string label :
       {"Encoding settings : ", "Encoding settings                 : ", "Settings : "}) {
    // The labels differ in their wording and in the number of spaces in front of the colon; the
    // trace shows which one failed.
    SCOPED_TRACE(label);
    EXPECT_EQ(encoder_line(std::string(load_paste(label + list).settings_text())),
              encoder_line(re_parse2(list)));
  }
  // x265's own lone ":" stands behind keys with "-".
  EXPECT_EQ(encoder_line(x265_header + "rc=crf crf=28.0 sar=255 sar-width : sar-height=4:3"),
            "--preset medium --crf 28.0 --sar 4:3");
}

TEST(Reproduce, SaysWhichFormCannotTakeASetting) {
  // Turns the notes into short texts such as "rc (HandBrake)", so that a row checks both the
  // setting and the form it fails in.
  const auto notes = [](const std::string& text, const StreamFacts* facts) {
    const ParsedSettings parsed = parse(text);
    const std::vector<std::string_view> entries = pane_entries(parsed.items, false);
    std::vector<std::string> list;
    for (const ReproduceNote& note : reproduce(text, entries, facts).not_reproducible) {
      // A note without a form holds for all forms and is listed by its bare key. "(one form)"
      // would mark a note for a form other than HandBrake; no row expects one.
      list.push_back(note.key + (note.form == ReproduceForm::handbrake ? " (HandBrake)"
                                 : note.form                           ? " (one form)"
                                                                       : ""));
    }
    return list;
  };
  const struct {
    const char* name;
    std::string text;
    // Null for an x264 text brings the note on colour, since x264 does not write its colour
    // settings into the text; the x265 rows get no such note without facts.
    const StreamFacts* facts;
    // A quantiser of 20 is noted, but qp=0 is lossless, which HandBrake reaches by quality, and so
    // is x265's lossless with its own qp=4. 4:2:2 is noted at 8 bits and not at 10. sar=0 means no
    // pixel aspect was written, which HandBrake cannot be told.
    std::vector<std::string> expected;
  } rows[] = {
      {"x264 crf", x264_medium, &high, {}},
      {"x264 qp",
       replaced(x264_medium, "rc=crf mbtree=1 crf=23.0", "rc=cqp qp=20"),
       &high,
       {"rc (HandBrake)"}},
      {"x264 lossless",
       replaced(x264_medium, "rc=crf mbtree=1 crf=23.0", "rc=cqp qp=0"),
       &high,
       {}},
      {"x264 4:0:0", x264_medium, &gray, {"chroma format (HandBrake)"}},
      {"x264 colour of a paste", x264_medium, nullptr, {"colour (HandBrake)"}},
      {"x265 qp", x265_header + "rc=cqp qp=25", nullptr, {"rc (HandBrake)"}},
      {"x265 lossless sets its own qp", x265_header + "rc=cqp qp=4 lossless", nullptr, {}},
      {"x265 8-bit 4:2:2",
       x265_header + "input-csp=2 rc=crf crf=28.0",
       nullptr,
       {"input-csp (HandBrake)"}},
      {"x265 10-bit 4:2:2", x265_header + "bitdepth=10 input-csp=2 rc=crf crf=28.0", nullptr, {}},
      {"x265 4:0:0",
       x265_header + "input-csp=0 rc=crf crf=28.0",
       nullptr,
       {"input-csp (HandBrake)"}},
      {"x265 without a pixel aspect",
       x265_header + "rc=crf crf=28.0 sar=0",
       nullptr,
       {"sar (HandBrake)"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(notes(row.text, row.facts), row.expected);
  }
}

TEST(Reproduce, SaysWhatItCannotReproduceOrDidNotVerify) {
  // Keeps the order of the notes, so the comparisons below also hold that a setting's own note
  // stands in front of the one on colour.
  const auto keys = [](const std::vector<ReproduceNote>& notes) {
    std::vector<std::string> list;
    for (const ReproduceNote& note : notes) list.push_back(note.key);
    return list;
  };
  // Without stream facts HandBrake's colour is not known either.
  EXPECT_EQ(keys(reproduction_of(replaced(x264_medium, "cqm=0", "cqm=2")).not_reproducible),
            (std::vector<std::string>{"cqm", "colour"}));
  // An item without a value, such as this bare zones, is noted by its key like any other.
  EXPECT_EQ(
      keys(reproduction_of(replaced(x264_medium, "aq=1:1.00", "aq=1:1.00 zones")).not_reproducible),
      (std::vector<std::string>{"zones", "colour"}));
  const Reproduction unknown = reproduction_of(x264_medium + " newkey=1");
  // An unknown key still goes into the command line, as "--newkey 7" does in the table of x264
  // rules; it is just marked as not verified. The size is asserted because the next line reads the
  // first note.
  ASSERT_EQ(unknown.unverified.size(), 1u);
  EXPECT_EQ(unknown.unverified[0].key, "newkey");
  // An item that is byte 0 is no key; the items behind it still count, as in the pane.
  const Reproduction zero = reproduction_of(x264_medium + std::string(" \0 cabac=0", 10));
  // The text holds cabac=1 and, behind the byte 0, cabac=0. The later one counts, and as it is the
  // single option, the byte 0 made none of its own. Preset and rate are not part of this list.
  ASSERT_EQ(zero.options.size(), 1u);
  EXPECT_EQ(zero.options[0].name, "no-cabac");
  // A text that names no known encoder leaves encoder empty instead of guessing one.
  EXPECT_FALSE(reproduction_of("no settings here").encoder.has_value());
}

// aomenc's tag is its command line: the encoder's form gives it back, the
// others name why not; encoders without data get a plain reason.
TEST(Reproduce, OtherEncodersGetTheirCommandLineOrAReason) {
  const struct {
    const char* name;
    // aomenc's "--end-usage q" comes back as "--end-usage=q", while the "--tune" at the end has no
    // value and stays bare. The x262 row has x264's name in its header and is told apart by
    // mpeg2=1.
    std::string text;
    ReproduceForm form;
    std::string line;
    // Goes with an empty line. Empty itself where a line is expected.
    std::string refusal;
  } cases[] = {
      {"aomenc's arguments",
       tag_settings_text("ENCODER_SETTINGS", "version:v3.6.0 --cpu-used=8 --end-usage q --tune"),
       ReproduceForm::encoder, "--cpu-used=8 --end-usage=q --tune", ""},
      {"aomenc for ffmpeg", tag_settings_text("ENCODER_SETTINGS", "version:v3.6.0 --cpu-used=8"),
       ReproduceForm::ffmpeg, "",
       "aomenc's options: ffmpeg's and HandBrake's AV1 encoders name them otherwise"},
      {"kvazaar", "Kvazaar HEVC Encoder v. 2.3.2 - options: 64x64 qp=22", ReproduceForm::encoder,
       "", "no options are made for kvazaar settings (only for x264, x265 and aomenc)"},
      {"x262", "x264 - core 142 - options: cabac=0 ref=1 mpeg2=1", ReproduceForm::encoder, "",
       "no options are made for x262 settings (only for x264, x265 and aomenc)"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const Reproduction reproduction = reproduction_of(row.text);
    EXPECT_EQ(reproduction_line(reproduction, row.form), row.line);
    // A refusal is asked for just where no line can be made; for the other rows the line is the
    // whole result.
    if (!row.refusal.empty()) {
      EXPECT_EQ(reproduce_refusal(reproduction, row.form), row.refusal);
    }
  }
}

// Fills the facts by hand, without facts_of, to have colour and range in them. The profile high10
// brings no option of its own, because ten bits already lead x264 to it.
TEST(Reproduce, StreamFactsGiveProfileLevelDepthAndColour) {
  StreamFacts facts;
  facts.profile = "high10";
  facts.level = "3";
  // The chroma format is left at its default, which comes out as 4:2:0: ffmpeg's form names
  // yuv420p10le and the encoder's form needs no --output-csp.
  facts.bit_depth_luma = facts.bit_depth_chroma = 10;
  // The numbers are the code points of the video standards: primaries 9 become bt2020, transfer 16
  // smpte2084 and matrix 9 bt2020nc.
  facts.colour_primaries = 9;
  facts.transfer_characteristics = 16;
  facts.matrix_coefficients = 9;
  // Stated because it is set, although TV range is what x264 assumes. The encoder's form writes it
  // as "--range tv" and the parameter list as "fullrange=off".
  facts.full_range = false;
  EXPECT_EQ(encoder_line(x264_medium, &facts),
            "--preset medium --crf 23.0 --level 3 --output-depth 10 --colorprim bt2020 "
            "--transfer smpte2084 --colormatrix bt2020nc --range tv");
  // In ffmpeg's form the depth moves into the pixel format, while level and colour go into the
  // list under x264's own parameter names.
  EXPECT_EQ(encoder_line(x264_medium, &facts, ReproduceForm::ffmpeg),
            "-c:v libx264 -preset medium -crf 23.0 -pix_fmt yuv420p10le -x264-params "
            "level=3:colorprim=bt2020:transfer=smpte2084:colormatrix=bt2020nc:fullrange=off");
}

TEST(Reproduce, ParameterListsUseTheParsersSyntax) {
  // Two changes in one text, so that the list has more than one entry and needs its separator.
  const std::string text =
      replaced(replaced(x264_medium, "cabac=1", "cabac=0"), "deblock=1:0:0", "deblock=1:-1:-1");
  // A colon separates the entries of the list, so the offsets -1:-1 are written -1,-1. A switch
  // that is off becomes cabac=0 here, where the encoder's form says --no-cabac.
  EXPECT_EQ(encoder_line(text, nullptr, ReproduceForm::ffmpeg),
            "-c:v libx264 -preset medium -crf 23.0 -x264-params cabac=0:deblock=-1,-1");
  // The colour entries seen in other HandBrake lists are missing, because no facts are given and
  // nothing is known to restate.
  EXPECT_EQ(encoder_line(text, nullptr, ReproduceForm::handbrake),
            "--encoder x264 --encoder-preset medium --quality 23.0 --encopts "
            "keyint=250:min-keyint=25:cabac=0:deblock=-1,-1");
}

}  // namespace
}  // namespace corvalin
