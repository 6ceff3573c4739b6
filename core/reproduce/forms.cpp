// The three command lines of a Reproduction: the encoder's own program,
// ffmpeg's libx264/libx265 and HandBrakeCLI.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/preset_table.hpp"
#include "core/reproduce.hpp"
#include "core/reproduce/forms.hpp"

namespace corvalin {
namespace {

bool is_x264(const Reproduction& reproduction) {
  return reproduction.encoder == Encoder::x264;
}

void add(std::vector<std::string>& arguments, std::string name, const std::string& value) {
  arguments.push_back(std::move(name));
  arguments.push_back(value);
}

std::string x264_csp(int chroma_format) {
  return chroma_format == 3   ? "i444"
         : chroma_format == 2 ? "i422"
         : chroma_format == 0 ? "i400"
                              : "i420";
}

// The parameter-parser form, name=value: a switch "x" as x=1 and "no-x" as
// x=0, which both parsers read. deblock also takes numbers, and "deblock=0"
// is the filter on with offsets 0: its off keeps the "no-" name instead.
// ffmpeg and HandBrake split the list at ':', so a pair of numbers is written
// with ',' (both parsers take it) and any other ':' escaped as ffmpeg's option
// parser unescapes it.
std::string parameter_pair(const EncoderOption& option) {
  if (!option.value) {
    if (option.name == "no-deblock") return "no-deblock=1";
    if (option.name.starts_with("no-")) return option.name.substr(3) + "=0";
    return option.name + "=1";
  }
  std::string value = *option.value;
  const bool pair = option.name == "deblock" || option.name == "psy-rd";
  std::string written;
  for (const char c : value) {
    if (c == ':') {
      written += pair ? "," : "\\:";
    } else {
      written += c;
    }
  }
  return option.name + "=" + written;
}

void join_pair(std::string& list, const std::string& pair) {
  if (!list.empty()) list += ':';
  list += pair;
}

// x265 options HandBrake sets itself after its list, from options of its own:
// the pixel aspect and the headers at every keyframe.
bool handbrake_sets_itself(const Reproduction& reproduction, const EncoderOption& option) {
  return !is_x264(reproduction) && (option.name == "sar" || option.name == "repeat-headers");
}

// The options both parameter lists carry beside the list itself: what the
// encoder CLI takes as its own options.
std::string parameter_list(const Reproduction& reproduction, ReproduceForm form) {
  std::string list;
  for (const EncoderOption& option : reproduction.options) {
    if (form == ReproduceForm::handbrake && handbrake_sets_itself(reproduction, option)) continue;
    // x265 would keep the tool's own picture buffer, which it reuses (see
    // library_takes_pictures in core/reproduce/form_limits.cpp).
    if (option.name == "no-copy-pic") continue;
    join_pair(list, parameter_pair(option));
  }
  if (is_x264(reproduction)) {
    if (!reproduction.level.empty()) join_pair(list, "level=" + reproduction.level);
    if (reproduction.colorprim) join_pair(list, "colorprim=" + *reproduction.colorprim);
    if (reproduction.transfer) join_pair(list, "transfer=" + *reproduction.transfer);
    if (reproduction.colormatrix) join_pair(list, "colormatrix=" + *reproduction.colormatrix);
    if (reproduction.full_range) {
      join_pair(list, *reproduction.full_range ? "fullrange=on" : "fullrange=off");
    }
  }
  return list;
}

// The encoder program's options; those the version's program lacks are left
// out and, with skipped, named there.
std::vector<std::string> encoder_form(const Reproduction& reproduction,
                                      std::vector<std::string>* skipped = nullptr) {
  std::vector<std::string> arguments;
  const auto takes = [&](std::string_view name) {
    return std::find(reproduction.encoder_lacks.begin(), reproduction.encoder_lacks.end(), name) ==
           reproduction.encoder_lacks.end();
  };
  const auto option = [&](std::string_view name, const std::optional<std::string>& value) {
    if (!takes(name)) {
      if (skipped) skipped->emplace_back(name);
      return;
    }
    arguments.push_back("--" + std::string(name));
    if (value) arguments.push_back(*value);
  };
  option("preset", reproduction.preset);
  if (!reproduction.tune.empty()) option("tune", reproduction.tune);
  if (reproduction.pass != 0) option("pass", std::to_string(reproduction.pass));
  switch (reproduction.rate) {
    case RateMode::crf:
      option("crf", reproduction.rate_value);
      break;
    case RateMode::bitrate:
      option("bitrate", reproduction.rate_value);
      break;
    case RateMode::qp:
      option("qp", reproduction.rate_value);
      break;
    case RateMode::none:
      break;
  }
  for (const EncoderOption& each : reproduction.options) option(each.name, each.value);
  if (!reproduction.profile.empty()) option("profile", reproduction.profile);
  const auto depth = [&] {
    if (reproduction.bit_depth != 8) option("output-depth", std::to_string(reproduction.bit_depth));
  };
  if (is_x264(reproduction)) {
    if (!reproduction.level.empty()) option("level", reproduction.level);
    depth();
    if (reproduction.chroma_format != 1) {
      option("output-csp", x264_csp(reproduction.chroma_format));
    }
    if (reproduction.colorprim) option("colorprim", reproduction.colorprim);
    if (reproduction.transfer) option("transfer", reproduction.transfer);
    if (reproduction.colormatrix) option("colormatrix", reproduction.colormatrix);
    // x264 took --range from r2117 on; before, --fullrange on (off by default).
    if (!takes("range") && takes("fullrange")) {
      if (reproduction.full_range == true) option("fullrange", "on");
    } else if (reproduction.full_range) {
      option("range", *reproduction.full_range ? "pc" : "tv");
    }
  } else {
    depth();
    if (reproduction.chroma_format != 1) {
      option("input-csp", x264_csp(reproduction.chroma_format));
    }
    if (reproduction.one_picture) option("frames", "1");
  }
  return arguments;
}

std::string pixel_format(const Reproduction& reproduction) {
  const int chroma = reproduction.chroma_format;
  std::string format = chroma == 0   ? "gray"
                       : chroma == 2 ? "yuv422p"
                       : chroma == 3 ? "yuv444p"
                                     : "yuv420p";
  if (reproduction.bit_depth != 8) {
    format += std::to_string(reproduction.bit_depth) + "le";
  }
  return format;
}

std::vector<std::string> ffmpeg_form(const Reproduction& reproduction) {
  std::vector<std::string> arguments;
  const bool x264 = is_x264(reproduction);
  add(arguments, "-c:v", x264 ? "libx264" : "libx265");
  add(arguments, "-preset", reproduction.preset);
  if (!reproduction.tune.empty()) add(arguments, "-tune", reproduction.tune);
  std::string list = parameter_list(reproduction, ReproduceForm::ffmpeg);
  switch (reproduction.rate) {
    case RateMode::crf:
      add(arguments, "-crf", reproduction.rate_value);
      break;
    case RateMode::bitrate:
      add(arguments, "-b:v", reproduction.rate_value + "k");
      break;
    case RateMode::qp:
      add(arguments, "-qp", reproduction.rate_value);
      break;
    case RateMode::none:
      break;
  }
  if (reproduction.pass != 0) {
    if (x264) {
      add(arguments, "-pass", std::to_string(reproduction.pass));
    } else {
      // ffmpeg's libx265 has no -pass of its own.
      join_pair(list, "pass=" + std::to_string(reproduction.pass));
    }
  }
  if (!reproduction.profile.empty()) add(arguments, "-profile:v", reproduction.profile);
  if (reproduction.bit_depth != 8 || reproduction.chroma_format != 1) {
    add(arguments, "-pix_fmt", pixel_format(reproduction));
  }
  // ffmpeg takes gray for full range unless told.
  if (reproduction.chroma_format == 0 && reproduction.full_range != true) {
    add(arguments, "-color_range", "tv");
  }
  if (reproduction.no_chroma_location) add(arguments, "-chroma_sample_location", "unspecified");
  // libx264 takes the field order from the frames it is given, over tff in
  // its parameters: a progressive source would be coded bottom field first.
  for (const EncoderOption& option : reproduction.options) {
    if (x264 && (option.name == "tff" || option.name == "bff")) {
      add(arguments, "-top", option.name == "tff" ? "1" : "0");
    }
  }
  // libx265 does not tell x265 the frame count: the list does.
  if (reproduction.one_picture) {
    add(arguments, "-frames:v", "1");
    join_pair(list, "total-frames=1");
  }
  if (!list.empty()) add(arguments, x264 ? "-x264-params" : "-x265-params", list);
  return arguments;
}

// Table E-1 of H.264 and HEVC: the aspect_ratio_idc x265 writes as sar.
constexpr std::array<std::string_view, 17> sample_aspect_ratios{
    "",      "1:1",   "12:11", "10:11", "16:11",  "40:33", "24:11", "20:11", "32:11",
    "80:33", "18:11", "15:11", "64:33", "160:99", "4:3",   "3:2",   "2:1"};

// x265's --sar value as HandBrake's --pixel-aspect W:H; empty for none.
std::string pixel_aspect(const std::string& sar) {
  if (sar.find(':') != std::string::npos) return sar;
  std::size_t index = 0;
  for (const char c : sar) {
    if (c < '0' || c > '9' || index >= sample_aspect_ratios.size()) return {};
    index = index * 10 + static_cast<std::size_t>(c - '0');
  }
  if (index >= sample_aspect_ratios.size()) return {};
  return std::string(sample_aspect_ratios[index]);
}

// HandBrake encodes 4:2:0 unless the profile asks for more chroma; none for
// what it cannot encode (core/reproduce/form_limits.cpp says so).
std::string handbrake_chroma_profile(const Reproduction& reproduction) {
  const int chroma = reproduction.chroma_format;
  if (chroma < 2) return {};
  if (is_x264(reproduction)) return chroma == 2 ? "high422" : "high444";
  if (chroma == 2 && reproduction.bit_depth == 8) return {};
  return (chroma == 2 ? "main422-" : "main444-") + std::to_string(reproduction.bit_depth);
}

std::vector<std::string> handbrake_form(const Reproduction& reproduction) {
  std::vector<std::string> arguments;
  const bool x264 = is_x264(reproduction);
  std::string encoder = x264 ? "x264" : "x265";
  if (reproduction.bit_depth != 8) encoder += "_" + std::to_string(reproduction.bit_depth) + "bit";
  add(arguments, "--encoder", encoder);
  add(arguments, "--encoder-preset", reproduction.preset);
  if (!reproduction.tune.empty()) add(arguments, "--encoder-tune", reproduction.tune);
  switch (reproduction.rate) {
    case RateMode::crf:
      add(arguments, "--quality", reproduction.rate_value);
      break;
    case RateMode::bitrate:
      add(arguments, "--vb", reproduction.rate_value);
      break;
    case RateMode::qp:
      // HandBrake gives x264 a crf, and x264 makes a crf of 0 less the bit
      // depth's offset its lossless qp 0. Any other qp has no HandBrake form
      // and --quality with it is the nearest (core/reproduce/form_limits.cpp says so).
      if (x264 && reproduction.rate_value == "0") {
        add(arguments, "--quality", std::to_string(-6 * (reproduction.bit_depth - 8)));
      } else {
        add(arguments, "--quality", reproduction.rate_value);
      }
      break;
    case RateMode::none:
      break;
  }
  if (reproduction.pass == 2) arguments.push_back("--two-pass");
  const std::string profile =
      reproduction.profile.empty() ? handbrake_chroma_profile(reproduction) : reproduction.profile;
  if (!profile.empty()) add(arguments, "--encoder-profile", profile);
  for (const EncoderOption& option : reproduction.options) {
    if (!handbrake_sets_itself(reproduction, option)) continue;
    if (option.name == "repeat-headers") {
      arguments.push_back("--inline-parameter-sets");
      continue;
    }
    const std::string aspect = pixel_aspect(option.value.value_or(""));
    if (aspect.empty()) continue;
    arguments.push_back("--custom-anamorphic");
    add(arguments, "--pixel-aspect", aspect);
  }
  // HandBrake sets the GOP from the frame rate and, for x264, the colour from
  // the source before it reads the options: both are given back here.
  std::string list;
  for (const EncoderOption& option : reproduction.restated) join_pair(list, parameter_pair(option));
  const std::string rest = parameter_list(reproduction, ReproduceForm::handbrake);
  if (!rest.empty()) join_pair(list, rest);
  // HandBrake does not tell x265 the frame count: the list does.
  if (reproduction.one_picture) {
    add(arguments, "--stop-at", "frames:1");
    join_pair(list, "total-frames=1");
  }
  if (!list.empty()) add(arguments, "--encopts", list);
  return arguments;
}

}  // namespace

namespace reproduce_parts {

void note_options_not_taken(Reproduction& out, std::string_view version) {
  if (out.encoder != Encoder::x264 && out.encoder != Encoder::x265) return;
  std::vector<std::string> skipped;
  encoder_form(out, &skipped);
  for (const std::string& name : skipped) {
    std::string reason = std::string(version) + " takes no --" + name;
    if (name == "output-depth") reason += ": a build for that bit depth makes it";
    out.not_reproducible.push_back({name, std::move(reason), ReproduceForm::encoder});
  }
}

}  // namespace reproduce_parts

std::vector<std::string> reproduce_arguments(const Reproduction& reproduction, ReproduceForm form) {
  if (!reproduction.encoder) return {};
  if (*reproduction.encoder == Encoder::aomenc) {
    if (form != ReproduceForm::encoder) return {};
    std::vector<std::string> arguments;
    for (const EncoderOption& option : reproduction.options) {
      arguments.push_back("--" + option.name + (option.value ? "=" + *option.value : ""));
    }
    return arguments;
  }
  switch (form) {
    case ReproduceForm::encoder:
      return encoder_form(reproduction);
    case ReproduceForm::ffmpeg:
      return ffmpeg_form(reproduction);
    case ReproduceForm::handbrake:
      return handbrake_form(reproduction);
  }
  return {};
}

std::string reproduce_preamble(const Reproduction& reproduction, ReproduceForm form) {
  if (!reproduction.encoder || reproduction.pass < 2 || form == ReproduceForm::handbrake) return {};
  const std::string first =
      form == ReproduceForm::ffmpeg && is_x264(reproduction) ? "-pass 1" : "--pass 1";
  const std::string spelled =
      form == ReproduceForm::ffmpeg && !is_x264(reproduction) ? "pass=1 in -x265-params" : first;
  if (reproduction.pass == 3) {
    return "a middle pass: before it a first pass with the same options and " + spelled +
           ", and after it the last pass with pass 2";
  }
  return "the second pass: first run the same options with " + spelled + " on the same input";
}

std::vector<std::string> reproduce_shortfalls(const Reproduction& reproduction,
                                              ReproduceForm form) {
  std::vector<std::string> lines;
  for (const ReproduceNote& note : reproduction.not_reproducible) {
    if (note.form && *note.form != form) continue;
    lines.push_back(note.key.empty() ? note.reason : note.key + ": " + note.reason);
  }
  return lines;
}

}  // namespace corvalin
