/*
 * Works out the options that make x264 or x265 write the given settings again. The settings are
 * explained first, which gives encoder, preset and tune; then each entry is checked by the
 * encoder's rules, which drop what equals the preset's value, a known default or a value the
 * encoder derives itself. The map of all keys is filled before that walk, since many rules look at
 * other keys. An entry no rule takes is passed on under its own name. Stream facts, restated
 * values and the tools' limits come last, because they depend on what the walk has settled.
 */
#include "core/reproduce.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "core/explain.hpp"
#include "core/preset_table.hpp"

namespace corvalin {
namespace {

using Values = std::unordered_map<std::string_view, std::string_view>;

// The whole text has to be a number: an empty text, a rest such as the x in 12x, or an overflow
// gives no value. from_chars does not take a 0x in front, so base 16 removes it first: 0x113 reads
// as 275.
std::optional<long> to_long(std::string_view text, int base = 10) {
  if (base == 16 && text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
  }
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> to_double(std::string_view text) {
  // strtod needs a terminated string; the values are a few bytes long.
  const std::string copy(text);
  // Without this test an empty text would pass the end check below and read as 0.
  if (copy.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The number has to reach the last byte, so 1.0abc gives no value instead of 1.0.
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

// Cuts at the first separator, which goes to neither half: 1:0:0 cut at the colon gives 1 and 0:0.
// Without a separator the whole text is the first half and the second is empty. Both halves are
// views into text.
std::pair<std::string_view, std::string_view> split_at(std::string_view text, char separator) {
  const auto at = text.find(separator);
  if (at == std::string_view::npos) return {text, {}};
  return {text.substr(0, at), text.substr(at + 1)};
}

// The preset and tune's value of each key, as preset_parameter gives it.
class PresetValues {
 public:
  // Finds once which combination of the table belongs to the preset and tune, so each later lookup
  // is one index into a key's row. A tune the table does not have leaves tune_index empty, and
  // that equals only a combination whose tune is empty as well.
  PresetValues(const PresetTable& table, std::string_view preset, std::string_view tune) {
    const auto preset_at = std::find(table.presets.begin(), table.presets.end(), preset);
    const auto tune_at = std::find(table.tunes.begin(), table.tunes.end(), tune);
    const std::size_t preset_index = static_cast<std::size_t>(preset_at - table.presets.begin());
    std::optional<std::size_t> tune_index;
    if (tune_at != table.tunes.end()) tune_index = tune_at - table.tunes.begin();
    for (std::size_t i = 0; i < table.combinations.size(); ++i) {
      if (table.combinations[i].preset == preset_index &&
          table.combinations[i].tune == tune_index) {
        combination_ = i;
      }
    }
    table_ = &table;
  }
  // A key the table lacks, or a row too short for the combination, gives no value. The rules rely
  // on that: an empty optional equals no written value, so such a key is never dropped as the
  // preset's own.
  [[nodiscard]] std::optional<std::string_view> operator()(std::string_view key) const {
    const auto found = table_->values.find(key);
    if (found == table_->values.end() || combination_ >= found->second.size()) return std::nullopt;
    return found->second[combination_];
  }

 private:
  // Only the address is kept, so the table has to outlive this object.
  const PresetTable* table_ = nullptr;
  std::size_t combination_ = 0;
};

// Appends to the reproduction it refers to, so options keep the order in which the rules add them.
// An option without a value is a bare switch.
struct Builder {
  Reproduction& out;
  void option(std::string name, std::optional<std::string> value = std::nullopt) {
    out.options.push_back({std::move(name), std::move(value)});
  }
  // A switch as x264_param_parse and x265_param_parse read it: on or no-.
  void toggle(std::string_view name, bool on) { option((on ? "" : "no-") + std::string(name)); }
  // No form is named, so a note made here holds for each form; notes for a single tool are pushed
  // directly instead.
  void not_reproducible(std::string_view key, std::string reason) {
    out.not_reproducible.push_back({std::string(key), std::move(reason)});
  }
  void unverified(std::string_view key, std::string reason) {
    out.unverified.push_back({std::string(key), std::move(reason)});
  }
};

// Whether a switch as preset_parameter gives it is on: "sao" yes, "no-sao" no,
// "x=1" yes.
bool switched_on(std::string_view key, std::string_view value) {
  if (value == key) return true;
  if (value.starts_with("no-")) return false;
  // Whatever is left counts as on, so rskip=2 is on and rskip=0 is off.
  return value != "0";
}

// --min-keyint is derived as min(keyint / 10, fps) when not given: a value of
// keyint / 10 comes from any input at that rate or faster.
bool min_keyint_is_derived(std::string_view min_keyint, std::string_view keyint) {
  const auto minimum = to_long(min_keyint);
  const auto maximum = to_long(keyint);
  // A minimum that is no number counts as derived, so no option is made from it.
  if (!minimum) return true;
  if (!maximum) return false;  // "infinite": derived from the frame rate alone
  // With keyint 250 a minimum of 25 counts as derived, while 24 is given as an option. The floor
  // of 1 covers a keyint below 10, where the division gives 0.
  return *minimum == std::max(1L, *maximum / 10);
}

// ---- x264 ----------------------------------------------------------------

// Keys whose option takes the value as written, under another name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 35> x264_plain{{
    {"ref", "ref"},
    {"me", "me"},
    {"subme", "subme"},
    {"me_range", "merange"},
    {"trellis", "trellis"},
    {"nr", "nr"},
    {"bframes", "bframes"},
    {"b_adapt", "b-adapt"},
    {"b_bias", "b-bias"},
    {"weightp", "weightp"},
    {"keyint", "keyint"},
    {"scenecut", "scenecut"},
    {"rc_lookahead", "rc-lookahead"},
    {"qcomp", "qcomp"},
    {"qpmin", "qpmin"},
    {"qpmax", "qpmax"},
    {"qpstep", "qpstep"},
    {"ip_ratio", "ipratio"},
    {"pb_ratio", "pbratio"},
    {"slices_max", "slices-max"},
    {"slice_max_size", "slice-max-size"},
    {"slice_max_mbs", "slice-max-mbs"},
    {"slice_min_mbs", "slice-min-mbs"},
    {"ratetol", "ratetol"},
    {"cplxblur", "cplxblur"},
    {"qblur", "qblur"},
    {"vbv_maxrate", "vbv-maxrate"},
    {"vbv_bufsize", "vbv-bufsize"},
    {"crf_max", "crf-max"},
    {"nal_hrd", "nal-hrd"},
    {"crop_rect", "crop-rect"},
    {"mastering-display", "mastering-display"},
    {"cll", "cll"},
    {"frame-packing", "frame-packing"},
    {"zones", "zones"},
}};

// Keys written 0 or 1 whose option is a switch.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> x264_switches{{
    {"cabac", "cabac"},
    {"psy", "psy"},
    {"mixed_ref", "mixed-refs"},
    {"chroma_me", "chroma-me"},
    {"8x8dct", "8x8dct"},
    {"fast_pskip", "fast-pskip"},
    {"decimate", "dct-decimate"},
    {"bluray_compat", "bluray-compat"},
    {"stitchable", "stitchable"},
    {"constrained_intra", "constrained-intra"},
    {"weightb", "weightb"},
    {"open_gop", "open-gop"},
    {"intra_refresh", "intra-refresh"},
    {"mbtree", "mbtree"},
    {"filler", "filler"},
    {"opencl", "opencl"},
}};

// Written only in some rate controls, so not in the preset data: x264's
// defaults.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> x264_rate_defaults{{
    {"ratetol", "1.0"},
    {"cplxblur", "20.0"},
    {"qblur", "0.5"},
    {"crf_max", "0.0"},
    {"nal_hrd", "none"},
    {"filler", "0"},
}};

// Searches one of the constant tables from the front; the template takes their different lengths.
// The second column is an option name in the plain and switch tables and a default value in the
// rate tables. A missing key gives an empty optional, which equals no value, so callers can
// compare the result directly.
template <std::size_t N>
std::optional<std::string_view> lookup(
    const std::array<std::pair<std::string_view, std::string_view>, N>& table,
    std::string_view key) {
  for (const auto& [from, to] : table) {
    if (from == key) return to;
  }
  return std::nullopt;
}

// Names the partitions whose bits are set, in the order of the table: 0x113 holds 0x100, 0x10, 0x2
// and 0x1 and gives p8x8,b8x8,i8x8,i4x4. When none of the bits is set the word is none, so the
// option never gets an empty value.
std::string x264_partitions(long inter) {
  static constexpr std::array<std::pair<long, std::string_view>, 5> bits{
      {{0x10, "p8x8"}, {0x20, "p4x4"}, {0x100, "b8x8"}, {0x2, "i8x8"}, {0x1, "i4x4"}}};
  std::string list;
  for (const auto& [bit, name] : bits) {
    if (inter & bit) list += (list.empty() ? "" : ",") + std::string(name);
  }
  return list.empty() ? "none" : list;
}

// The place in each list is the number written for the key: direct=3 is auto and b_pyramid=2 is
// normal.
constexpr std::array<std::string_view, 4> x264_direct_names{"none", "spatial", "temporal", "auto"};
constexpr std::array<std::string_view, 3> x264_pyramid_names{"none", "strict", "normal"};

// What x264 adds to the user's chroma_qp_offset before writing it: psy-rd and
// psy-trellis lower it, 4:4:4 with psy raises it.
long x264_chroma_qp_adjustment(const Values& values, int chroma_format) {
  const auto value_of = [&](std::string_view key) {
    const auto found = values.find(key);
    return found == values.end() ? std::string_view() : found->second;
  };
  // Without psy there is no adjustment, not even for 4:4:4.
  if (value_of("psy") != "1") return 0;
  long adjustment = chroma_format == 3 ? 6 : 0;
  const auto [rd_text, trellis_text] = split_at(value_of("psy_rd"), ':');
  const double rd = to_double(rd_text).value_or(0);
  const double trellis = to_double(trellis_text).value_or(0);
  // The rd strength counts only from subme 6 on, the trellis strength only while trellis is on.
  // Each lowers the offset by 1 below 0.25 and by 2 from there. With 4:2:0, subme=7, trellis=1 and
  // psy_rd=1.00:0.00 the result is -2; a psy_rd of 1.00:0.15 would make it -3.
  if (to_long(value_of("subme")).value_or(0) >= 6 && rd > 0) adjustment -= rd < 0.25 ? 1 : 2;
  if (to_long(value_of("trellis")).value_or(0) > 0 && trellis > 0) {
    adjustment -= trellis < 0.25 ? 1 : 2;
  }
  return adjustment;
}

// Sets the rate mode and its value from rc. The entry rules skip these keys, so the rate is held
// in these fields and does not appear among the options as well. A missing or unknown rc leaves
// the fields as Reproduction starts them.
void x264_rate(Builder& build, const Values& values) {
  const auto value_of = [&](std::string_view key) -> std::optional<std::string_view> {
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
  const std::string_view rc = value_of("rc").value_or("");
  Reproduction& out = build.out;
  if (rc == "crf") {
    out.rate = RateMode::crf;
    out.rate_value = std::string(value_of("crf").value_or("23.0"));
  } else if (rc == "abr" || rc == "cbr" || rc == "2pass") {
    out.rate = RateMode::bitrate;
    out.rate_value = std::string(value_of("bitrate").value_or("0"));
    // Of the three bitrate modes only 2pass names a pass; abr and cbr leave the pass number as it
    // is.
    if (rc == "2pass") out.pass = 2;
  } else if (rc == "cqp") {
    out.rate = RateMode::qp;
    out.rate_value = std::string(value_of("qp").value_or("0"));
  }
}

// Checks one x264 entry and returns whether a rule took it; false hands it to pass_through. The
// order of the rules matters: keys whose value is derived, adjusted or tied to other keys come
// before the comparison with the preset, because equality alone does not decide them. The tables
// and the compound values come after it, so they only see values that differ from the preset's or
// have none there.
bool x264_entry(Builder& build, const PresetValues& preset, const Values& values,
                std::string_view key, std::string_view value) {
  const std::optional<std::string_view> preset_value = preset(key);
  const auto value_of = [&](std::string_view other) {
    const auto found = values.find(other);
    return found == values.end() ? std::string_view() : found->second;
  };
  // The machine's, the input's, and the rate control (x264_rate).
  if (key == "threads" || key == "lookahead_threads" || key == "rc" || key == "crf" ||
      key == "bitrate" || key == "qp" || key == "bitdepth" || key == "fps" || key == "timebase") {
    return true;
  }
  if (key == "chroma_qp_offset") {
    const auto written = to_long(value);
    if (!written) return false;
    // Takes x264's own adjustment back out. A written -2 with an adjustment of -2 is a user offset
    // of 0 and needs no option; a written 1 gives chroma-qp-offset 3.
    const long user = *written - x264_chroma_qp_adjustment(values, build.out.chroma_format);
    if (user != 0) build.option("chroma-qp-offset", std::to_string(user));
    return true;
  }
  if (key == "keyint_min") {
    if (!min_keyint_is_derived(value, value_of("keyint"))) {
      build.option("min-keyint", std::string(value));
    }
    return true;
  }
  // Decided without the preset's value: only a 1 without that tune becomes an option.
  if (key == "sliced_threads") {
    // Tune zerolatency asks for sliced threads and x264 drops them for frames
    // too small to share: a 0 there is the encoder's own.
    if (value == "1" && build.out.tune != "zerolatency") build.option("sliced-threads");
    return true;
  }
  if (key == "slices") {
    // With sliced threads x264 writes its thread count here.
    if (value_of("sliced_threads") != "1") build.option("slices", std::string(value));
    return true;
  }
  if (key == "interlaced") {
    if (value == "tff") build.option("tff");
    if (value == "bff") build.option("bff");
    if (value == "fake") build.option("fake-interlaced");
    // A 0 is taken without an option, since progressive needs none; an unknown word goes to the
    // generic rule.
    return value == "tff" || value == "bff" || value == "fake" || value == "0";
  }
  // A bare key has itself as its value, so this is the word zones alone. A zones entry that does
  // hold a list goes on to the plain table.
  if (key == "zones" && value == key) {
    build.not_reproducible(key, "x264 writes that zones were given, not the zones");
    return true;
  }
  // Values are compared as text, so 1.0 and 1.00 would count as different.
  if (preset_value == value) return true;
  // These keys have no preset value to compare with: crf_max=0.0 is dropped here, while
  // crf_max=30.0 goes on to the plain table and becomes crf-max 30.0.
  if (const auto fallback = lookup(x264_rate_defaults, key); fallback == value) return true;

  if (const auto name = lookup(x264_plain, key)) {
    build.option(std::string(*name), std::string(value));
    return true;
  }
  if (const auto name = lookup(x264_switches, key)) {
    // Only 0 and 1 can be turned into a switch, as mbtree=0 into no-mbtree; another value is
    // passed on as written.
    if (value != "0" && value != "1") return false;
    build.toggle(*name, value == "1");
    return true;
  }
  if (key == "deblock") {
    // enabled:alpha:beta; --deblock alpha:beta also turns the filter on.
    const auto [on, offsets] = split_at(value, ':');
    // Against a preset's 1:0:0, a written 1:-1:-1 gives deblock -1:-1 and 0:0:0 gives no-deblock
    // alone. A written 0:1:1 gives both options.
    const auto [preset_on, preset_offsets] = split_at(preset_value.value_or(""), ':');
    const bool offsets_differ = offsets != preset_offsets;
    if (offsets_differ || (on == "1" && preset_on != "1")) {
      build.option("deblock", std::string(offsets));
    }
    // Has to come behind deblock, which would turn the filter on again.
    if (on == "0" && (offsets_differ || preset_on != "0")) build.option("no-deblock");
    return on == "0" || on == "1";
  }
  if (key == "analyse") {
    // Two hexadecimal masks, intra before inter, as in 0x3:0x113. Only the inter mask has an
    // option that sets it.
    const auto [intra_text, inter_text] = split_at(value, ':');
    const auto [preset_intra_text, preset_inter_text] = split_at(preset_value.value_or(""), ':');
    const auto intra = to_long(intra_text, 16);
    const auto inter = to_long(inter_text, 16);
    if (!intra || !inter) return false;
    if (inter_text != preset_inter_text) build.option("partitions", x264_partitions(*inter));
    // No option sets the intra partitions; without 8x8dct x264 drops i8x8.
    long expected = to_long(preset_intra_text, 16).value_or(*intra);
    // A preset's 0x3 becomes 0x1 here, so a written 0x1 without 8x8dct matches and gets no note.
    if (value_of("8x8dct") == "0") expected &= ~0x2L;
    if (*intra != expected) {
      build.not_reproducible("analyse", "the intra partitions (" + std::string(intra_text) +
                                            ") are set by the preset alone; no option sets them");
    }
    return true;
  }
  if (key == "psy_rd") {
    build.option("psy-rd", std::string(value));
    return true;
  }
  if (key == "deadzone") {
    const auto [inter, intra] = split_at(value, ',');
    // Each half has its own option and is compared on its own: 21,6 against a preset's 21,11 gives
    // deadzone-intra 6 and nothing for inter.
    const auto [preset_inter, preset_intra] = split_at(preset_value.value_or(""), ',');
    if (inter != preset_inter) build.option("deadzone-inter", std::string(inter));
    if (intra != preset_intra) build.option("deadzone-intra", std::string(intra));
    return true;
  }
  if (key == "cqm") {
    if (value == "0")
      build.option("cqm", "flat");
    else if (value == "1")
      build.option("cqm", "jvt");
    else
      build.not_reproducible(
          key, "a custom quantiser matrix file (--cqmfile); the settings do not hold the matrix");
    return true;
  }
  if (key == "b_pyramid" || key == "direct") {
    const auto index = to_long(value);
    const auto& names = key == "direct" ? std::span<const std::string_view>(x264_direct_names)
                                        : std::span<const std::string_view>(x264_pyramid_names);
    // The range is checked before the number is used as an index, since the two lists differ in
    // length; what falls outside is passed on as written.
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= names.size()) return false;
    build.option(key == "direct" ? "direct" : "b-pyramid", std::string(names[*index]));
    return true;
  }
  if (key == "aq") {
    // Written as mode:strength, or as the mode alone. Against a preset's 1:1.00, a written 1:0.80
    // gives aq-mode 1 and aq-strength 0.80, while a written 0 gives aq-mode 0 and no strength.
    const auto [mode, strength] = split_at(value, ':');
    const auto [preset_mode, preset_strength] = split_at(preset_value.value_or(""), ':');
    // A preset's aq-mode 0 under mbtree is written 1:0.00: a strength alone
    // would keep that 0, so the mode goes with it.
    const bool strength_differs = !strength.empty() && strength != preset_strength;
    if (mode != preset_mode || strength_differs) build.option("aq-mode", std::string(mode));
    if (strength_differs) build.option("aq-strength", std::string(strength));
    return true;
  }
  return false;
}

// ---- x265 ----------------------------------------------------------------

// Keys written with a number that x265's parser reads as a switch.
constexpr std::array<std::string_view, 5> x265_numbered_switches{
    "high-tier", "uhd-bd", "hist-scenecut", "copy-pic", "scenecut-aware-qp"};

// Written only in some rate controls, so not in the preset data: x265's
// defaults.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> x265_rate_defaults{{
    {"cplxblur", "20.0"},
    {"qblur", "0.5"},
    {"vbv-init", "0.9"},
    {"min-vbv-fullness", "50.0"},
    {"max-vbv-fullness", "80.0"},
    {"crf-max", "0.0"},
    {"crf-min", "0.0"},
    {"vbv-end", "0.0"},
    {"vbv-end-fr-adj", "0.0"},
}};

// The number x265 writes is the place in this list. Place 0 has no name and is not used: the rule
// for refine-analysis-type takes 1 and 2 only.
constexpr std::array<std::string_view, 3> x265_analysis_types{"", "avc", "hevc"};

// Works as x264_rate does, with x265's own default crf of 28. Here rc does not tell a second pass;
// the statistics flags below do.
void x265_rate(Builder& build, const Values& values) {
  const auto value_of = [&](std::string_view key) -> std::optional<std::string_view> {
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
  Reproduction& out = build.out;
  const std::string_view rc = value_of("rc").value_or("");
  if (rc == "crf") {
    out.rate = RateMode::crf;
    out.rate_value = std::string(value_of("crf").value_or("28.0"));
  } else if (rc == "abr" || rc == "cbr") {
    out.rate = RateMode::bitrate;
    out.rate_value = std::string(value_of("bitrate").value_or("0"));
  } else if (rc == "cqp") {
    out.rate = RateMode::qp;
    out.rate_value = std::string(value_of("qp").value_or("0"));
  }
  // x265 writes the pass number it read for (stats-read=2 in a second pass).
  const bool write = value_of("stats-write").value_or("0") != "0";
  // A missing flag counts as 0. Writing alone is pass 1, reading alone pass 2, both together pass
  // 3, and neither leaves 0.
  const bool read = value_of("stats-read").value_or("0") != "0";
  out.pass = read ? (write ? 3 : 2) : (write ? 1 : 0);
}

// State for the keys x265 writes in groups: zones, HME, the display window.
struct X265Groups {
  // The finished zones, joined with a slash, as in 0,100,q=20/200,300,b=1.5. They become one
  // option after the walk.
  std::string zones;
  std::string zone;  // the zone being read
  // Set by the entry "zones:" and cleared by the key that completes the zone or by one that does
  // not belong to it.
  bool in_zone = false;
  std::string display_window;  // left,top,right,bottom as they come
  // Tells whether a comma is due and, at 4, that the window is complete.
  int window_parts = 0;
  bool conformance = false;  // behind "conformance-window-offsets"
  std::string sar_size;
  std::string chroma_location;
  bool overscan = false;
};

// Checks one x265 entry and returns whether a rule took it. Unlike x264_entry it carries state in
// groups, because zones and the display window spread over several entries, so the entries have to
// arrive in written order. Keys that depend on their place are decided first, then those that are
// not the user's or need a conversion. Only after these is the value compared with the preset's,
// and the rules below that see what differs.
bool x265_entry(Builder& build, const PresetValues& preset, const Values& values,
                X265Groups& groups, std::string_view key, std::string_view value) {
  const auto value_of = [&](std::string_view other) {
    const auto found = values.find(other);
    return found == values.end() ? std::string_view() : found->second;
  };
  // A zone: "zones:" then start-frame, end-frame and qp or bitrate-factor.
  if (key == "zones:") {
    groups.in_zone = true;
    groups.zone.clear();
    return true;
  }
  // Inside a zone qp is the zone's own, so this has to come before the rule that leaves qp to the
  // rate control.
  if (groups.in_zone) {
    if (key == "start-frame" || key == "end-frame") {
      groups.zone += std::string(value) + ",";
      return true;
    }
    if (key == "qp" || key == "bitrate-factor") {
      // The key that completes the zone: start-frame=0, end-frame=100 and qp=20 make 0,100,q=20.
      groups.zone += (key == "qp" ? "q=" : "b=") + std::string(value);
      groups.zones += (groups.zones.empty() ? "" : "/") + groups.zone;
      groups.in_zone = false;
      return true;
    }
    // The unfinished zone is given up, and the key itself goes on to the rules below.
    groups.in_zone = false;
  }
  // right and bottom stand for two things: in front of conformance-window-offsets they belong to
  // the display window, behind it to the padding.
  if (key == "left" || key == "top" ||
      ((key == "right" || key == "bottom") && !groups.conformance)) {
    // The count is tested before it goes up, so the first part gets no comma: left=0, top=8,
    // right=0 and bottom=8 give 0,8,0,8.
    groups.display_window += (groups.window_parts++ ? "," : "") + std::string(value);
    if (groups.window_parts == 4) build.option("display-window", groups.display_window);
    return true;
  }
  if (key == "right" || key == "bottom") return true;  // the input's padding to whole CUs
  if (key == "scenecut-aware-qp" || key == "scenecut-aware-qp=0conformance-window-offsets") {
    // x265 3.5 writes the next key without a space:
    // "scenecut-aware-qp=0conformance-window-offsets".
    const std::size_t digits = value.find_first_not_of("0123456789");
    // In 0conformance-window-offsets the digits end at place 1: the rest marks the conformance
    // window as begun, and the number 0 makes no option. Without this the right and bottom that
    // follow would be taken for the display window.
    if (digits != std::string_view::npos) groups.conformance = true;
    // For a value of digits alone, npos makes substr take all of it.
    const std::string_view number = value.substr(0, digits);
    if (!number.empty() && number != "0")
      build.option("scenecut-aware-qp", std::string(number));
    else if (value.starts_with("no-"))
      return true;
    return true;
  }
  if (key == "conformance-window-offsets") {
    groups.conformance = true;
    return true;
  }
  // No option comes of this; x265_own_profile needs it to expect the still picture profile.
  if (key == "total-frames") {
    build.out.one_picture = value == "1";
    return true;
  }
  // The machine's, the input's, and the rate control (x265_rate).
  if (key == "cpuid" || key == "frame-threads" || key == "numa-pools" || key == "log-level" ||
      key == "fps" || key == "input-res" || key == "rc" || key == "crf" || key == "bitrate" ||
      key == "qp" || key == "stats-write" || key == "stats-read" || key == "slow-firstpass" ||
      key == "zone-count" || key == "lookahead-slices" || key == "csv" || key == "csv-log-level") {
    return true;
  }
  // x265 turns wavefront off for frames of one CTU row: an off is its own.
  if (key == "wpp") {
    if (switched_on(key, value)) build.option("wpp");
    return true;
  }
  // ffmpeg asks for the headers at every keyframe in a raw stream and leaves
  // them to the container's header otherwise: only an on is the user's.
  if (key == "repeat-headers") {
    if (switched_on(key, value)) build.option("repeat-headers");
    return true;
  }
  // x265 writes its bit depth and chroma format into the settings, so they are taken from here and
  // not from the stream facts. A number that cannot be read counts as 8 bits, and for input-csp as
  // 4:2:0.
  if (key == "bitdepth") {
    build.out.bit_depth = static_cast<int>(to_long(value).value_or(8));
    return true;
  }
  if (key == "input-csp") {
    build.out.chroma_format = static_cast<int>(to_long(value).value_or(1));
    return true;
  }
  if (key == "interlace") {
    if (value != "0") build.option("interlace", std::string(value));
    return true;
  }
  if (key == "level-idc") {
    if (value != "0") build.option("level-idc", std::string(value));
    return true;
  }
  if (key == "min-keyint") {
    if (!min_keyint_is_derived(value, value_of("keyint"))) {
      build.option("min-keyint", std::string(value));
    }
    return true;
  }
  if (key == "min-luma" || key == "max-luma") {
    // The depth comes from the map, since the walk may not have reached bitdepth yet. At 10 bits
    // the derived maximum is 1023, so max-luma=1023 is dropped and max-luma=940 becomes an option.
    const long depth = to_long(value_of("bitdepth")).value_or(8);
    const std::string derived = key == "min-luma" ? "0" : std::to_string((1L << depth) - 1);
    if (value != derived) build.option(std::string(key), std::string(value));
    return true;
  }
  if (key == "Level" || (key == "merange" && value == key)) return true;  // "Level 0,1,2=..."
  if (key == "0,1,2") {
    build.option("hme-search", std::string(value));
    return true;
  }
  if (key == "L0,L1,L2") {
    build.option("hme-range", std::string(value));
    return true;
  }
  // "sar=255 sar-width : sar-height=W:H": 255 says the width and height follow.
  if ((key == "sar" && value == "255") || key == "sar-width" || key == ":") return true;
  if (key == "sar-height") {
    build.option("sar", std::string(value));
    return true;
  }
  // The option takes one number, so the top field's is given and the bottom field's is dropped
  // below.
  if (key == "chromaloc-top") {
    build.option("chromaloc", std::string(value));
    return true;
  }
  if (key == "chromaloc-bottom") return true;
  if (key == "overscan-crop") {
    build.option("overscan", value == "1" ? "crop" : "show");
    return true;
  }
  if (key == "rskip-edge-threshold") {
    // Written as a fraction, read in percent.
    const double threshold = to_double(value).value_or(0) * 100;
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", threshold);
    // A threshold is written only with edge-based skipping, so the mode goes with it. The rskip
    // rule below finds this key in the map and adds no second rskip 2 or 1. A written 0.050000
    // gives 5.
    build.option("rskip", "2");
    build.option("rskip-edge-threshold", text);
    return true;
  }
  if (key == "analysis-save" || key == "analysis-load") {
    build.not_reproducible(key, "names a file of analysis data the settings do not hold");
    return true;
  }
  if (key == "decoder-max-rate") {
    if (value != "0") build.not_reproducible(key, "no option of x265 3.5 sets it");
    return true;
  }
  if (key == "svt") return true;  // x265 3.5 does not build SVT-HEVC in: never on here

  const std::optional<std::string_view> preset_value = preset(key);
  // From here on a value equal to the preset's needs no option; the keys above were decided
  // without this test.
  if (preset_value == value) return true;
  if (const auto fallback = lookup(x265_rate_defaults, key); fallback == value) return true;

  if (key == "cll") {
    if (value != "0,0" || !preset_value) build.option("max-cll", std::string(value));
    return true;
  }
  if (key == "master-display") {
    build.option("master-display", std::string(value));
    return true;
  }
  if (key == "chromaloc" || key == "display-window" || key == "overscan") {
    // On: the group's own keys follow and give the option.
    if (value == "0" && preset_value) build.not_reproducible(key, "no option turns it off");
    return true;
  }
  if (key == "rskip") {
    // Edge-based skipping (2) writes its threshold next.
    if (!switched_on(key, value))
      build.option("rskip", "0");
    else if (!values.contains("rskip-edge-threshold"))
      build.option("rskip", "1");
    return true;
  }
  if (key == "refine-analysis-type") {
    const auto index = to_long(value);
    if (!index || *index < 1 || *index > 2) return false;
    build.option(std::string(key), std::string(x265_analysis_types[*index]));
    return true;
  }
  if (key == "scenecut-bias") {
    const double bias = to_double(value).value_or(0) * 100;
    char text[32];
    // Also a fraction read in percent, so 0.05 gives 5; unlike the rounding for rskip's threshold,
    // %g keeps a part of a percent, and 0.125 gives 12.5.
    std::snprintf(text, sizeof text, "%g", bias);
    build.option(std::string(key), text);
    return true;
  }
  if (key == "splice") {
    // The settings write splice, but the option is called hrd-concat.
    build.toggle("hrd-concat", switched_on(key, value));
    return true;
  }
  if (std::find(x265_numbered_switches.begin(), x265_numbered_switches.end(), key) !=
      x265_numbered_switches.end()) {
    // The number has to go: uhd-bd=1 becomes uhd-bd and copy-pic=0 becomes no-copy-pic.
    build.toggle(key, value != "0");
    return true;
  }
  // Only a deblock with offsets is taken here; the bare on and off forms are left to the generic
  // rule, which makes switches of them.
  if (key == "deblock" && value != key && value != "no-deblock") {
    build.option("deblock", std::string(value));
    return true;
  }
  return false;
}

// The generic rule: a switch as a switch, a value as --key value.
void pass_through(Builder& build, std::string_view key, std::string_view value) {
  // The key sao with the value sao gives sao, with the value no-sao it gives no-sao, and rd with
  // the value 4 gives rd 4.
  if (value == key || value == "no-" + std::string(key)) {
    build.toggle(key, value == key);
  } else {
    build.option(std::string(key), std::string(value));
  }
}

// ---- stream facts --------------------------------------------------------

constexpr std::array<std::string_view, 13> colour_primaries{
    "",          "bt709", "undef",  "",         "bt470m",   "bt470bg", "smpte170m",
    "smpte240m", "film",  "bt2020", "smpte428", "smpte431", "smpte432"};
// The place is the code in the stream: 16 is smpte2084. An empty name marks a code without an
// option word, and colour_name leaves it out; inserting or removing a place would shift all names
// behind it.
constexpr std::array<std::string_view, 19> transfer_characteristics{
    "",          "bt709",     "undef",     "",         "bt470m",       "bt470bg", "smpte170m",
    "smpte240m", "linear",    "log100",    "log316",   "iec61966-2-4", "bt1361e", "iec61966-2-1",
    "bt2020-10", "bt2020-12", "smpte2084", "smpte428", "arib-std-b67"};
// Code 0 has a name in this table, unlike in the other two, so a 0 from the stream gives GBR.
constexpr std::array<std::string_view, 15> matrix_coefficients{"GBR",
                                                               "bt709",
                                                               "undef",
                                                               "",
                                                               "fcc",
                                                               "bt470bg",
                                                               "smpte170m",
                                                               "smpte240m",
                                                               "YCgCo",
                                                               "bt2020nc",
                                                               "bt2020c",
                                                               "smpte2085",
                                                               "chroma-derived-nc",
                                                               "chroma-derived-c",
                                                               "ICtCp"};

// Gives the option word for a code, or nothing when the stream has no code, the code lies outside
// the table, or the place is empty or undef. The caller then leaves the colour option unset.
std::optional<std::string> colour_name(std::span<const std::string_view> names,
                                       std::optional<int> code) {
  if (!code || *code < 0 || static_cast<std::size_t>(*code) >= names.size()) return std::nullopt;
  if (names[*code].empty() || names[*code] == "undef") return std::nullopt;
  return std::string(names[*code]);
}

// The profile x264 names itself from the settings and bit depth; a stream
// whose profile is that needs no --profile.
std::string x264_own_profile(const Values& values, int bit_depth, int chroma_format) {
  const auto value_of = [&](std::string_view key) {
    const auto found = values.find(key);
    return found == values.end() ? std::string_view() : found->second;
  };
  // Lossless (a constant quantiser of 0) needs High 4:4:4 Predictive.
  if (chroma_format == 3 || (value_of("rc") == "cqp" && value_of("qp") == "0")) return "high444";
  // The tests go from the most demanding profile down and the first match wins: 10-bit 4:2:2 is
  // high422, not high10.
  if (chroma_format == 2) return "high422";
  if (bit_depth > 8) return "high10";
  if (value_of("8x8dct") == "1" || (value_of("cqm") != "0" && !value_of("cqm").empty())) {
    return "high";
  }
  // value_of gives an empty text for a missing key, which also differs from "0"; the empty tests
  // keep such a key from counting as in use.
  if (value_of("cabac") == "1" || (value_of("bframes") != "0" && !value_of("bframes").empty()) ||
      (value_of("interlaced") != "0" && !value_of("interlaced").empty())) {
    return "main";
  }
  return "baseline";
}

// The profile x265 picks from depth and chroma format when none is asked for; apply_facts compares
// the stream's with it. At 10 bits this is main10 for 4:2:0, main422-10 for 4:2:2 and main444-10
// for 4:4:4.
std::string x265_own_profile(int bit_depth, int chroma_format, bool one_picture) {
  if (chroma_format == 1 || chroma_format == 0) {
    // Knowing it encodes one picture, x265 says so in the profile.
    if (bit_depth == 8) return one_picture && chroma_format == 1 ? "mainstillpicture" : "main";
    return "main" + std::to_string(bit_depth);
  }
  // No 4:2:2 profile is 8-bit: x265 writes 8-bit 4:2:2 as Main 4:2:2 10.
  if (chroma_format == 2) return "main422-" + std::to_string(bit_depth == 8 ? 10 : bit_depth);
  return "main444-" + std::to_string(bit_depth);
}

// Adds what the stream's parameter sets tell beyond the settings. For x264 that is depth, chroma
// format, level and colour; x265 writes its own values into the settings, so only a profile it
// would not pick itself is taken. Depth, format and one_picture of x265 come from the entries, so
// this has to run after the walk. Without facts nothing changes and facts_known is not set.
void apply_facts(Reproduction& out, const Values& values, const StreamFacts* facts) {
  if (!facts) return;
  out.facts_known = true;
  if (out.encoder == Encoder::x264) {
    out.bit_depth = facts->bit_depth_luma;
    out.chroma_format = facts->chroma_format_idc;
    // The depth and format have to be set before this comparison, which uses both.
    if (facts->profile != x264_own_profile(values, out.bit_depth, out.chroma_format)) {
      out.profile = facts->profile;
    }
    out.level = facts->level;
    out.colorprim = colour_name(colour_primaries, facts->colour_primaries);
    out.transfer = colour_name(transfer_characteristics, facts->transfer_characteristics);
    out.colormatrix = colour_name(matrix_coefficients, facts->matrix_coefficients);
    out.full_range = facts->full_range;
  } else {
    if (!facts->profile.empty() &&
        facts->profile != x265_own_profile(out.bit_depth, out.chroma_format, out.one_picture)) {
      out.profile = facts->profile;
    }
  }
}

// Lists in restated the values that no option states, because they equal the preset's or are
// derived, but that a tool in front of the encoder may set in its own way. It searches the
// options, so it has to run after the walk, and it reads facts_known, so after apply_facts too.
void restate_front_end_values(Reproduction& out, const Values& values) {
  const bool x264 = out.encoder == Encoder::x264;
  if (!x264) {
    const auto chromaloc = values.find("chromaloc");
    // Only a written 0 says that there is no location; a missing key does not.
    out.no_chroma_location = chromaloc != values.end() && chromaloc->second == "0";
  }
  const auto restate = [&](std::string_view key, std::string name) {
    const auto found = values.find(key);
    if (found == values.end()) return;
    const bool stated =
        std::any_of(out.options.begin(), out.options.end(),
                    [&](const EncoderOption& option) { return option.name == name; });
    // A value that is already an option is not given twice.
    if (!stated) out.restated.push_back({std::move(name), std::string(found->second)});
  };
  restate("keyint", "keyint");
  // The two encoders write this key differently, but the option has one name: the first argument
  // is looked up in the settings, the second among the options. A derived minimum, which the entry
  // rules drop, turns up here.
  restate(x264 ? "keyint_min" : "min-keyint", "min-keyint");
  if (!x264) {
    for (const std::string_view key : {"colorprim", "transfer", "colormatrix", "range"}) {
      restate(key, std::string(key));
    }
    // HandBrake turns the metric on with the tune of its name; the encoder
    // itself leaves it off.
    for (const std::string_view metric : {"psnr", "ssim"}) {
      const auto found = values.find(metric);
      if (out.tune == metric && found != values.end() && !switched_on(metric, found->second)) {
        out.restated.push_back({std::string(metric), "0"});
      }
    }
    // x265 writes its colour into the settings, so the rest concerns x264 alone, whose colour
    // comes from the stream facts.
    return;
  }
  if (!out.facts_known) {
    out.not_reproducible.push_back(
        {"colour",
         "HandBrake writes the source's colour; without the stream's parameter sets "
         "the encode's colour is not known",
         ReproduceForm::handbrake});
    return;
  }
  // With the facts known, a missing name means that the stream gives no colour or one without a
  // word here, and this is said as undef instead of being left open.
  if (!out.colorprim) out.restated.push_back({"colorprim", "undef"});
  if (!out.transfer) out.restated.push_back({"transfer", "undef"});
  if (!out.colormatrix) out.restated.push_back({"colormatrix", "undef"});
}

// A media inspector's whole line pasted, "Encoding settings : cabac=1 / ...":
// the words before the lone ":" are its label, no keys. (x265's own lone ":",
// in "sar-width : sar-height=4:3", follows keys with "=" or "-".)
std::size_t label_size(std::span<const std::string_view> entries) {
  // Up to four words may stand in front of the colon, so the loop looks at five entries at most.
  constexpr std::size_t longest_label = 4;
  for (std::size_t i = 0; i < entries.size() && i <= longest_label; ++i) {
    const auto parameter = preset_parameter(entries[i]);
    if (!parameter) return 0;
    // The colon belongs to the label: in "Encoding settings : cabac=1" it is entry 2, and 3
    // entries are cut off.
    if (parameter->key == ":") return i + 1;
    if (parameter->value != parameter->key || parameter->key.find('-') != std::string_view::npos) {
      return 0;
    }
  }
  return 0;
}

// Options for x265's library user that ffmpeg and HandBrakeCLI cannot take:
// without copy-pic x265 keeps the caller's picture buffers, and both reuse
// theirs (ffmpeg then waits for ever, HandBrake frees a wrong pointer).
void library_takes_pictures(Reproduction& out, const Values& values) {
  const auto copy = values.find("copy-pic");
  if (out.encoder != Encoder::x265 || copy == values.end() || copy->second != "0") return;
  // Each note names its form, so the encoder's own command line is not affected.
  for (const ReproduceForm form : {ReproduceForm::ffmpeg, ReproduceForm::handbrake}) {
    out.not_reproducible.push_back(
        {"copy-pic", "the tool reuses the picture buffers x265 would keep without a copy", form});
  }
}

// What HandBrakeCLI cannot take, whatever its options say: it sets the rate
// control, the pixel aspect and the output's pixel format itself.
void handbrake_limits(Reproduction& out, const Values& values) {
  const auto note = [&](std::string key, std::string reason) {
    out.not_reproducible.push_back({std::move(key), std::move(reason), ReproduceForm::handbrake});
  };
  const bool x264 = out.encoder == Encoder::x264;
  // x264 turns a crf of 0 (less the bit depth's offset) into lossless, which
  // it writes as qp 0: HandBrake's --quality gives that one constant quantiser.
  // x265's lossless sets its qp itself, whatever the rate control.
  const auto lossless = values.find("lossless");
  const bool x265_lossless =
      !x264 && lossless != values.end() && switched_on("lossless", lossless->second);
  // A constant quantiser gets the note unless it is lossless: x264 with qp 20 gets it, x264 with
  // qp 0 does not, nor does x265 with lossless on.
  if (out.rate == RateMode::qp && !(x264 && out.rate_value == "0") && !x265_lossless) {
    note("rc",
         "HandBrake sets the rate control after the options, crf from --quality or a "
         "bitrate from --vb; no option gives a constant quantiser: --quality " +
             out.rate_value + " is the nearest");
  }
  if (out.chroma_format == 0) {
    // The settings of x265 have a key for this, so the note names it; for x264 the format comes
    // from the stream facts and the note uses plain words.
    note(x264 ? "chroma format" : "input-csp", "HandBrake encodes no 4:0:0");
  } else if (!x264 && out.chroma_format == 2 && out.bit_depth == 8) {
    note("input-csp", "HandBrake's 8-bit x265 encodes 4:2:0 or 4:4:4 only");
  }
  const auto sar = values.find("sar");
  if (!x264 && sar != values.end() && sar->second == "0") {
    note("sar", "HandBrake always writes a pixel aspect (--pixel-aspect), never none");
  }
}

}  // namespace

Reproduction reproduce(std::string_view settings_text, std::span<const std::string_view> entries,
                       const StreamFacts* facts) {
  Reproduction out;
  // The label has to go before explain and the rules see the entries, or its words would be taken
  // for keys.
  entries = entries.subspan(label_size(entries));
  const Explanation explanation = explain(settings_text, entries);
  out.encoder = explanation.encoder;
  if (!out.encoder) {
    // The empty key marks a refusal of the whole and not of one option. Without an encoder there
    // is no preset table to compare with, so nothing else is filled in.
    out.not_reproducible.push_back({"", "neither x264 nor x265 settings"});
    return out;
  }
  out.data_version = explanation.data_version;
  out.exact = explanation.exact;
  out.preset = explanation.preset;
  out.tune = explanation.tune;
  const PresetTable& table = preset_table(*out.encoder);
  const PresetValues preset(table, out.preset, out.tune);

  Values values;
  std::vector<PresetParameter> parameters;
  parameters.reserve(entries.size());
  for (const std::string_view entry : entries) {
    const auto parameter = preset_parameter(entry);
    if (!parameter || parameter->key.empty()) continue;
    parameters.push_back(*parameter);
    // emplace keeps the first value of a repeated key, while the list keeps each one in written
    // order. x265 repeats start-frame for each zone, so the walk needs the list and the map only
    // answers questions about other keys.
    values.emplace(parameter->key, parameter->value);
  }
  // x264 writes its chroma offset after its own adjustment, which depends on
  // the chroma format: the facts come first.
  if (facts && *out.encoder == Encoder::x264) out.chroma_format = facts->chroma_format_idc;

  Builder build{out};
  X265Groups groups;
  if (*out.encoder == Encoder::x264) {
    x264_rate(build, values);
  } else {
    x265_rate(build, values);
  }
  for (const PresetParameter& parameter : parameters) {
    const bool known =
        *out.encoder == Encoder::x264
            ? x264_entry(build, preset, values, parameter.key, parameter.value)
            : x265_entry(build, preset, values, groups, parameter.key, parameter.value);
    if (known) continue;
    // A key without a preset value the data knows: another version's, or a
    // value form the rules do not read.
    const bool data_knows =
        table.values.contains(parameter.key) || table.context.contains(parameter.key);
    // The entry is passed on in either case; the note below is added only when the data has the
    // key neither among the preset values nor as context.
    pass_through(build, parameter.key, parameter.value);
    if (!data_knows) {
      build.unverified(parameter.key, "not written by " + std::string(encoder_name(*out.encoder)) +
                                          " " + out.data_version +
                                          ": passed as the option of the same name");
    }
  }
  // Only the end of the walk shows that no further zone follows, so the joined zones become an
  // option here.
  if (!groups.zones.empty()) build.option("zones", groups.zones);
  // The order counts: apply_facts needs the depth and format that the walk read for x265, the
  // restating needs the options and facts_known, and the limits need the final rate and chroma
  // format.
  apply_facts(out, values, facts);
  restate_front_end_values(out, values);
  handbrake_limits(out, values);
  library_takes_pictures(out, values);
  return out;
}

}  // namespace corvalin
