// x265's settings entries as x265 options.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "core/preset_table.hpp"
#include "core/reproduce/encoder_options.hpp"

namespace corvalin::reproduce_parts {
namespace {

// The machine's, the input's, and the rate control (core/rate_control.hpp).
constexpr std::array<std::string_view, 17> not_options{"cpuid",
                                                       "frame-threads",
                                                       "numa-pools",
                                                       "log-level",
                                                       "fps",
                                                       "input-res",
                                                       "rc",
                                                       "crf",
                                                       "bitrate",
                                                       "qp",
                                                       "stats-write",
                                                       "stats-read",
                                                       "slow-firstpass",
                                                       "zone-count",
                                                       "lookahead-slices",
                                                       "csv",
                                                       "csv-log-level"};

// Parts of a value written as several keys, given with another part: "Level
// 0,1,2=..." and "L0,L1,L2=..." (hme), "sar-width : sar-height=W:H",
// chromaloc-top with chromaloc-bottom; and SVT-HEVC, which x265 3.5 does not
// build in, so it is never on here.
constexpr std::array<std::string_view, 5> no_option{"Level", "sar-width", ":", "chromaloc-bottom",
                                                    "svt"};

// Keys written with a number that x265's parser reads as a switch.
constexpr std::array<std::string_view, 5> numbered_switches{"high-tier", "uhd-bd", "hist-scenecut",
                                                            "copy-pic", "scenecut-aware-qp"};

// Written only in some rate controls, so not in the preset data: x265's
// defaults.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> rate_defaults{{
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

// Keys whose option takes the value as written, under another name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> renamed{{
    {"0,1,2", "hme-search"},
    {"L0,L1,L2", "hme-range"},
    {"sar-height", "sar"},
    {"chromaloc-top", "chromaloc"},
}};

// ---- the keys written in groups --------------------------------------------

// A zone: "zones:" then start-frame, end-frame and qp or bitrate-factor.
bool zone_part(const Entry& entry, X265Groups& groups) {
  if (entry.key == "zones:") {
    groups.in_zone = true;
    groups.zone.clear();
    return true;
  }
  if (!groups.in_zone) return false;
  if (entry.key == "start-frame" || entry.key == "end-frame") {
    groups.zone += std::string(entry.value) + ",";
    return true;
  }
  if (entry.key == "qp" || entry.key == "bitrate-factor") {
    groups.zone += (entry.key == "qp" ? "q=" : "b=") + std::string(entry.value);
    groups.zones += (groups.zones.empty() ? "" : "/") + groups.zone;
    groups.in_zone = false;
    return true;
  }
  groups.in_zone = false;
  return false;
}

// The display window's left, top, right, bottom; behind
// conformance-window-offsets, right and bottom are the input's padding to
// whole CUs.
bool window_part(Builder& build, const Entry& entry, X265Groups& groups) {
  const std::string_view key = entry.key;
  if (key == "conformance-window-offsets") {
    groups.conformance = true;
    return true;
  }
  if (key == "scenecut-aware-qp" || key == "scenecut-aware-qp=0conformance-window-offsets") {
    // x265 3.5 writes the next key without a space:
    // "scenecut-aware-qp=0conformance-window-offsets".
    const std::size_t digits = entry.value.find_first_not_of("0123456789");
    if (digits != std::string_view::npos) groups.conformance = true;
    const std::string_view number = entry.value.substr(0, digits);
    if (!number.empty() && number != "0") build.option("scenecut-aware-qp", std::string(number));
    return true;
  }
  if (key == "left" || key == "top" ||
      ((key == "right" || key == "bottom") && !groups.conformance)) {
    groups.display_window += (groups.window_parts++ ? "," : "") + std::string(entry.value);
    if (groups.window_parts == 4) build.option("display-window", groups.display_window);
    return true;
  }
  return key == "right" || key == "bottom";
}

// ---- values x265 derives or sets itself ------------------------------------

bool total_frames(Builder& build, const Entry& entry) {
  build.out.one_picture = entry.value == "1";
  return true;
}

// Only an on is the user's: ffmpeg asks for the headers at every keyframe in
// a raw stream and leaves them to the container's header otherwise.
bool only_on(Builder& build, const Entry& entry) {
  if (switched_on(entry.key, entry.value)) build.option(std::string(entry.key));
  return true;
}

// Wavefront is on in every preset and version. x265 turns it off itself for
// a frame of one CTU row or fewer than three CTU columns; a larger frame
// written without it was asked so.
bool wpp(Builder& build, const Entry& entry) {
  if (switched_on(entry.key, entry.value)) return true;
  const auto [width, height] = split_at(entry.values["input-res"], 'x');
  const auto ctu = to_long(entry.values["ctu"]).value_or(64);
  const auto columns = to_long(width);
  const auto rows = to_long(height);
  if (columns && rows && ctu > 0 && (*rows + ctu - 1) / ctu > 1 &&
      (*columns + ctu - 1) / ctu >= 3) {
    build.option("no-wpp");
  }
  return true;
}

bool bitdepth(Builder& build, const Entry& entry) {
  build.out.bit_depth = static_cast<int>(to_long(entry.value).value_or(8));
  return true;
}

bool input_csp(Builder& build, const Entry& entry) {
  build.out.chroma_format = static_cast<int>(to_long(entry.value).value_or(1));
  return true;
}

// interlace and level-idc: 0 is their default, whatever the preset.
bool unless_zero(Builder& build, const Entry& entry) {
  if (entry.value != "0") build.option(std::string(entry.key), std::string(entry.value));
  return true;
}

// The luma range defaults to the bit depth's whole range.
bool luma_bound(Builder& build, const Entry& entry) {
  const long depth = to_long(entry.values["bitdepth"]).value_or(8);
  const std::string derived = entry.key == "min-luma" ? "0" : std::to_string((1L << depth) - 1);
  if (entry.value != derived) build.option(std::string(entry.key), std::string(entry.value));
  return true;
}

bool overscan_crop(Builder& build, const Entry& entry) {
  build.option("overscan", entry.value == "1" ? "crop" : "show");
  return true;
}

// x265 writes these as a fraction and reads them in percent.
std::string percent(std::string_view fraction, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, to_double(fraction).value_or(0) * 100);
  return text;
}

bool rskip_edge_threshold(Builder& build, const Entry& entry) {
  build.option("rskip", "2");
  build.option("rskip-edge-threshold", percent(entry.value, "%.0f"));
  return true;
}

bool analysis_file(Builder& build, const Entry& entry) {
  build.not_reproducible(entry.key, "names a file of analysis data the settings do not hold");
  return true;
}

bool decoder_max_rate(Builder& build, const Entry& entry) {
  if (entry.value != "0") build.not_reproducible(entry.key, "no option of x265 3.5 sets it");
  return true;
}

// Read before the preset's value: the same value may still need an option.
// x265 before 3.1 adds 6 to both chroma offsets of a 4:4:4 encode with
// psy-rd, whatever they were; 3.1 on sets 6 only where both are 0, which the
// options then give as they are.
bool chroma_offset(Builder& build, const Entry& entry) {
  long offset = to_long(entry.value).value_or(0);
  const auto version = version_number(Encoder::x265, build.out.data_build);
  if (version && *version < 301 && entry.values["input-csp"] == "3" &&
      to_double(entry.values["psy-rd"]).value_or(0) != 0) {
    offset -= 6;
  }
  if (offset != 0) build.option(std::string(entry.key), std::to_string(offset));
  return true;
}

// x265 keeps --qg-size only where adaptive quantisation or a VBV (buffer
// and maxrate) is on as it opens; otherwise the group is the CTU. A
// --level-idc gives a crf encode its level's VBV only after that, so such an
// encode writes the CTU and a VBV: given that VBV as options, x265 keeps the
// option's qg-size, which must then be the written one.
bool written_on(std::string_view key, std::string_view value) {
  return !value.empty() && switched_on(key, value);
}

bool keeps_qg_size(std::string_view aq_mode, std::string_view aq_motion, bool vbv) {
  return (!aq_mode.empty() && aq_mode != "0") || written_on("aq-motion", aq_motion) || vbv;
}

bool qg_size(Builder& build, const Entry& entry) {
  // A key the text leaves out (a paste) is the preset's.
  const auto value = [&](std::string_view key) {
    return entry.values.find(key).value_or(entry.preset(key).value_or(""));
  };
  const bool vbv = to_long(value("vbv-bufsize")).value_or(0) > 0 &&
                   to_long(value("vbv-maxrate")).value_or(0) > 0;
  if (written_on("lossless", value("lossless")) ||
      !keeps_qg_size(value("aq-mode"), value("aq-motion"), vbv)) {
    return true;
  }
  // The preset data's encodes have no VBV: where the preset's adaptive
  // quantisation is off, its written qg-size is the CTU, not its option.
  const bool preset_keeps = keeps_qg_size(entry.preset("aq-mode").value_or(""),
                                          entry.preset("aq-motion").value_or(""), false);
  if (entry.value != entry.preset_value || !preset_keeps) {
    build.option("qg-size", std::string(entry.value));
  }
  return true;
}

constexpr std::array<KeyRule, 18> derived{{
    {"qg-size", qg_size},
    {"total-frames", total_frames},
    {"cbqpoffs", chroma_offset},
    {"crqpoffs", chroma_offset},
    {"wpp", wpp},
    {"repeat-headers", only_on},
    {"bitdepth", bitdepth},
    {"input-csp", input_csp},
    {"interlace", unless_zero},
    {"level-idc", unless_zero},
    {"min-keyint", min_keyint},
    {"min-luma", luma_bound},
    {"max-luma", luma_bound},
    {"overscan-crop", overscan_crop},
    {"rskip-edge-threshold", rskip_edge_threshold},
    {"analysis-save", analysis_file},
    {"analysis-load", analysis_file},
    {"decoder-max-rate", decoder_max_rate},
}};

// ---- values in another form than the option's -----------------------------

bool as_written(Builder& build, const Entry& entry) {
  build.option(std::string(entry.key), std::string(entry.value));
  return true;
}

bool cll(Builder& build, const Entry& entry) {
  if (entry.value != "0,0" || !entry.preset_value)
    build.option("max-cll", std::string(entry.value));
  return true;
}

// chromaloc, display-window, overscan: on, the group's own keys follow and
// give the option.
bool group_switch(Builder& build, const Entry& entry) {
  if (entry.value == "0" && entry.preset_value) {
    build.not_reproducible(entry.key, "no option turns it off");
  }
  return true;
}

bool rskip(Builder& build, const Entry& entry) {
  // Before 3.4 recursion skip is a switch; from then on a mode, of which
  // edge-based skipping (2) writes its threshold next.
  if (build.made_by && *build.made_by < 304) {
    build.toggle(entry.key, switched_on(entry.key, entry.value));
  } else if (!switched_on(entry.key, entry.value)) {
    build.option("rskip", "0");
  } else if (!entry.values.contains("rskip-edge-threshold")) {
    build.option("rskip", "1");
  }
  return true;
}

bool refine_analysis_type(Builder& build, const Entry& entry) {
  static constexpr std::array<std::string_view, 3> types{"", "avc", "hevc"};
  const auto index = to_long(entry.value);
  if (!index || *index < 1 || *index > 2) return false;
  build.option(std::string(entry.key), std::string(types[*index]));
  return true;
}

bool scenecut_bias(Builder& build, const Entry& entry) {
  build.option(std::string(entry.key), percent(entry.value, "%g"));
  return true;
}

bool splice(Builder& build, const Entry& entry) {
  build.toggle("hrd-concat", switched_on(entry.key, entry.value));
  return true;
}

// Read once the value differs from the preset's.
constexpr std::array<KeyRule, 9> composite{{
    {"cll", cll},
    {"master-display", as_written},
    {"chromaloc", group_switch},
    {"display-window", group_switch},
    {"overscan", group_switch},
    {"rskip", rskip},
    {"refine-analysis-type", refine_analysis_type},
    {"scenecut-bias", scenecut_bias},
    {"splice", splice},
}};

// x265 before 2.9 turns aq and cutree off itself under rc-grain (after it
// has read the aq strength, which it writes as it was).
bool set_by_grain(const Builder& build, const Entry& entry) {
  return (entry.key == "aq-mode" || entry.key == "cutree") && build.made_by &&
         *build.made_by < 209 && entry.values.contains("rc-grain") &&
         switched_on("rc-grain", entry.values["rc-grain"]) && !switched_on(entry.key, entry.value);
}

// Options the x265 program of some versions takes and then fails on: the
// encoder form still gives them, for a newer x265, and says so.
void note_program_faults(Builder& build, const Entry& entry) {
  if (!build.made_by) return;
  const long version = *build.made_by;
  const auto note = [&](std::string_view key, std::string reason) {
    build.out.not_reproducible.push_back(
        {std::string(key), std::move(reason), ReproduceForm::encoder});
  };
  if (entry.key == "copy-pic" && entry.value == "0" && version >= 206 && version <= 303) {
    note("copy-pic", "x265 2.6 to 3.3 abort on --no-copy-pic (from 3.4 x265 takes it)");
  }
  if (entry.key == "zone-count" && entry.value != "0" && version == 302) {
    note("zones", "x265 3.2 crashes on --zones (from 3.3 x265 takes it)");
  }
}

}  // namespace

bool x265_entry(Builder& build, const Entry& entry, X265Groups& groups) {
  const std::string_view key = entry.key;
  const std::string_view value = entry.value;
  note_program_faults(build, entry);
  if (zone_part(entry, groups) || window_part(build, entry, groups)) return true;
  if (listed(not_options, key) || listed(no_option, key)) return true;
  // "merange" alone is hme's "Level 0,1,2=..." heading; 255 says the sample
  // aspect's width and height follow.
  if ((key == "merange" && value == key) || (key == "sar" && value == "255")) return true;
  if (const Rule rule = find_rule(derived, key)) return rule(build, entry);
  if (const auto name = lookup(renamed, key)) {
    build.option(std::string(*name), std::string(value));
    return true;
  }

  if (entry.preset_value == value || lookup(rate_defaults, key) == value) return true;
  if (set_by_grain(build, entry)) return true;
  if (const Rule rule = find_rule(composite, key)) return rule(build, entry);
  if (listed(numbered_switches, key)) {
    build.toggle(key, value != "0");
    return true;
  }
  if (key == "deblock" && value != key && value != "no-deblock") {
    build.option("deblock", std::string(value));
    return true;
  }
  return false;
}

}  // namespace corvalin::reproduce_parts
