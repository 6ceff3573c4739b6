// x264's settings entries as x264 options.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "core/reproduce/encoder_options.hpp"

namespace corvalin::reproduce_parts {
namespace {

// The machine's, the input's, and the rate control (core/rate_control.hpp).
constexpr std::array<std::string_view, 9> not_options{
    "threads", "lookahead_threads", "rc", "crf", "bitrate", "qp", "bitdepth", "fps", "timebase"};

// Keys whose option takes the value as written, under another name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 35> plain{{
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
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> switches{{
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
    {"intra_refresh", "intra-refresh"},
    {"mbtree", "mbtree"},
    {"filler", "filler"},
    {"opencl", "opencl"},
}};

// Written only in some rate controls, so not in the preset data: x264's
// defaults.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> rate_defaults{{
    {"ratetol", "1.0"},
    {"cplxblur", "20.0"},
    {"qblur", "0.5"},
    {"crf_max", "0.0"},
    {"nal_hrd", "none"},
    {"filler", "0"},
}};

// ---- values x264 derives or adjusts before it writes them ----------------

// What x264 adds to the user's chroma_qp_offset before writing it: psy-rd and
// psy-trellis lower it, 4:4:4 with psy raises it.
long chroma_qp_adjustment(const Values& values, int chroma_format) {
  if (values["psy"] != "1") return 0;
  long adjustment = chroma_format == 3 ? 6 : 0;
  const auto [rd_text, trellis_text] = split_at(values["psy_rd"], ':');
  const double rd = to_double(rd_text).value_or(0);
  const double trellis = to_double(trellis_text).value_or(0);
  if (to_long(values["subme"]).value_or(0) >= 6 && rd > 0) adjustment -= rd < 0.25 ? 1 : 2;
  if (to_long(values["trellis"]).value_or(0) > 0 && trellis > 0) {
    adjustment -= trellis < 0.25 ? 1 : 2;
  }
  return adjustment;
}

bool chroma_qp_offset(Builder& build, const Entry& entry) {
  const auto written = to_long(entry.value);
  if (!written) return false;
  const long user = *written - chroma_qp_adjustment(entry.values, build.out.chroma_format);
  if (user != 0) build.option("chroma-qp-offset", std::to_string(user));
  return true;
}

bool sliced_threads(Builder& build, const Entry& entry) {
  // Tune zerolatency asks for sliced threads and x264 drops them for frames
  // too small to share: a 0 there is the encoder's own.
  if (entry.value == "1" && build.out.tune != "zerolatency") build.option("sliced-threads");
  return true;
}

bool slices(Builder& build, const Entry& entry) {
  // With sliced threads x264 writes its thread count here.
  if (entry.values["sliced_threads"] != "1") build.option("slices", std::string(entry.value));
  return true;
}

bool interlaced(Builder& build, const Entry& entry) {
  const std::string_view value = entry.value;
  if (value == "tff") build.option("tff");
  if (value == "bff") build.option("bff");
  if (value == "fake") build.option("fake-interlaced");
  return value == "tff" || value == "bff" || value == "fake" || value == "0";
}

// Read before the preset's value: the same value may still need an option.
constexpr std::array<KeyRule, 5> derived{{
    {"chroma_qp_offset", chroma_qp_offset},
    {"keyint_min", min_keyint},
    {"sliced_threads", sliced_threads},
    {"slices", slices},
    {"interlaced", interlaced},
}};

// ---- values of several parts, or in another form than the option's -------

bool deblock(Builder& build, const Entry& entry) {
  // enabled:alpha:beta; --deblock alpha:beta also turns the filter on.
  const auto [on, offsets] = split_at(entry.value, ':');
  const auto [preset_on, preset_offsets] = split_at(entry.preset_value.value_or(""), ':');
  const bool offsets_differ = offsets != preset_offsets;
  if (offsets_differ || (on == "1" && preset_on != "1")) {
    build.option("deblock", std::string(offsets));
  }
  if (on == "0" && (offsets_differ || preset_on != "0")) build.option("no-deblock");
  return on == "0" || on == "1";
}

std::string partitions(long inter) {
  static constexpr std::array<std::pair<long, std::string_view>, 5> bits{
      {{0x10, "p8x8"}, {0x20, "p4x4"}, {0x100, "b8x8"}, {0x2, "i8x8"}, {0x1, "i4x4"}}};
  std::string list;
  for (const auto& [bit, name] : bits) {
    if (inter & bit) list += (list.empty() ? "" : ",") + std::string(name);
  }
  return list.empty() ? "none" : list;
}

// A constant quantiser of 0; x264 writes a crf 0 so too.
bool lossless(const Values& values) {
  return values["rc"] == "cqp" && values["qp"] == "0";
}

bool made_between(const Builder& build, long first, long last) {
  return build.made_by && *build.made_by >= first && *build.made_by <= last;
}

// x264 r2438 to r2968 take i8x8 out of both partition lists of a lossless
// encode themselves.
bool lossless_drops_i8x8(const Builder& build, const Values& values) {
  return made_between(build, 2438, 2968) && lossless(values);
}

// A value x264 forces itself whatever the options: an option for it would
// change nothing.
bool set_by_x264(const Builder& build, const Entry& entry) {
  const Values& values = entry.values;
  if (entry.value != "0") return false;
  if (lossless(values) &&
      (entry.key == "trellis" || entry.key == "fast_pskip" || entry.key == "bframes")) {
    return true;
  }
  if (entry.key != "8x8dct") return false;
  // CAVLC lossless below subme 6 (every revision's rule holds there).
  if (lossless(values) && values["cabac"] == "0" && to_long(values["subme"]).value_or(0) < 6) {
    return true;
  }
  // r2836 to r2968 turn it off for 4:4:4 with CABAC.
  return made_between(build, 2836, 2968) && build.out.chroma_format == 3 && values["cabac"] == "1";
}

bool analyse(Builder& build, const Entry& entry) {
  const auto [intra_text, inter_text] = split_at(entry.value, ':');
  const auto [preset_intra_text, preset_inter_text] =
      split_at(entry.preset_value.value_or(""), ':');
  const auto intra = to_long(intra_text, 16);
  const auto inter = to_long(inter_text, 16);
  if (!intra || !inter) return false;
  // Without 8x8dct x264 drops i8x8 from both lists itself.
  const long dropped =
      lossless_drops_i8x8(build, entry.values) || entry.values["8x8dct"] == "0" ? 0x2L : 0;
  const auto preset_inter = to_long(preset_inter_text, 16);
  if (inter_text != preset_inter_text && (!preset_inter || *inter != (*preset_inter & ~dropped))) {
    build.option("partitions", partitions(*inter));
  }
  // No option sets the intra partitions.
  const long expected = to_long(preset_intra_text, 16).value_or(*intra) & ~dropped;
  if (*intra != expected) {
    build.not_reproducible("analyse", "the intra partitions (" + std::string(intra_text) +
                                          ") are set by the preset alone; no option sets them");
  }
  return true;
}

bool psy_rd(Builder& build, const Entry& entry) {
  build.option("psy-rd", std::string(entry.value));
  return true;
}

bool deadzone(Builder& build, const Entry& entry) {
  const auto [inter, intra] = split_at(entry.value, ',');
  const auto [preset_inter, preset_intra] = split_at(entry.preset_value.value_or(""), ',');
  if (inter != preset_inter) build.option("deadzone-inter", std::string(inter));
  if (intra != preset_intra) build.option("deadzone-intra", std::string(intra));
  return true;
}

bool cqm(Builder& build, const Entry& entry) {
  if (entry.value == "0") {
    build.option("cqm", "flat");
  } else if (entry.value == "1") {
    build.option("cqm", "jvt");
  } else {
    build.not_reproducible(
        entry.key,
        "a custom quantiser matrix file (--cqmfile); the settings do not hold the matrix");
  }
  return true;
}

// A value written as the index of the option's name.
bool named_index(Builder& build, std::string_view value, std::span<const std::string_view> names,
                 std::string name) {
  const auto index = to_long(value);
  if (!index || *index < 0 || static_cast<std::size_t>(*index) >= names.size()) return false;
  build.option(std::move(name), std::string(names[*index]));
  return true;
}

bool direct(Builder& build, const Entry& entry) {
  static constexpr std::array<std::string_view, 4> names{"none", "spatial", "temporal", "auto"};
  return named_index(build, entry.value, names, "direct");
}

bool b_pyramid(Builder& build, const Entry& entry) {
  static constexpr std::array<std::string_view, 3> names{"none", "strict", "normal"};
  return named_index(build, entry.value, names, "b-pyramid");
}

// Before r1935 --open-gop took a name (none, normal, bluray), written as its
// index; from then on it is a switch.
bool open_gop(Builder& build, const Entry& entry) {
  if (!build.made_by || *build.made_by >= 1935) {
    if (entry.value != "0" && entry.value != "1") return false;
    build.toggle("open-gop", entry.value == "1");
    return true;
  }
  static constexpr std::array<std::string_view, 3> names{"none", "normal", "bluray"};
  return named_index(build, entry.value, names, "open-gop");
}

bool aq(Builder& build, const Entry& entry) {
  const auto [mode, strength] = split_at(entry.value, ':');
  const auto [preset_mode, preset_strength] = split_at(entry.preset_value.value_or(""), ':');
  // A preset's aq-mode 0 under mbtree is written 1:0.00: a strength alone
  // would keep that 0, so the mode goes with it.
  const bool strength_differs = !strength.empty() && strength != preset_strength;
  if (mode != preset_mode || strength_differs) build.option("aq-mode", std::string(mode));
  if (strength_differs) build.option("aq-strength", std::string(strength));
  return true;
}

// Read once the value differs from the preset's.
constexpr std::array<KeyRule, 9> composite{{
    {"deblock", deblock},
    {"analyse", analyse},
    {"psy_rd", psy_rd},
    {"deadzone", deadzone},
    {"cqm", cqm},
    {"b_pyramid", b_pyramid},
    {"direct", direct},
    {"open_gop", open_gop},
    {"aq", aq},
}};

}  // namespace

bool x264_entry(Builder& build, const Entry& entry) {
  const std::string_view key = entry.key;
  const std::string_view value = entry.value;
  if (listed(not_options, key)) return true;
  if (const Rule rule = find_rule(derived, key)) return rule(build, entry);
  if (key == "zones" && value == key) {
    build.not_reproducible(key, "x264 writes that zones were given, not the zones");
    return true;
  }
  if (entry.preset_value == value || lookup(rate_defaults, key) == value) return true;
  if (set_by_x264(build, entry)) return true;
  if (const auto name = lookup(plain, key)) {
    build.option(std::string(*name), std::string(value));
    return true;
  }
  if (const auto name = lookup(switches, key)) {
    if (value != "0" && value != "1") return false;
    build.toggle(*name, value == "1");
    return true;
  }
  if (const Rule rule = find_rule(composite, key)) return rule(build, entry);
  return false;
}

}  // namespace corvalin::reproduce_parts
