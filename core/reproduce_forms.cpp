// The three command lines of a Reproduction: the encoder's own program,
// ffmpeg's libx264/libx265 and HandBrakeCLI.
#include <string>
#include <vector>

#include "core/reproduce.hpp"

namespace corvalin {
namespace {

// An unset encoder compares unequal here and would take the x265 branches, so both public
// functions that use this test return early when there is no encoder.
bool is_x264(const Reproduction& reproduction) {
  return reproduction.encoder == Encoder::x264;
}

// Name and value stay two separate arguments, so a value with spaces needs no care until
// shell_join.
void add(std::vector<std::string>& arguments, std::string name, const std::string& value) {
  arguments.push_back(std::move(name));
  arguments.push_back(value);
}

// 0 to 3 count as 4:0:0, 4:2:0, 4:2:2 and 4:4:4; any other number falls to i420. The x265 branch
// of encoder_form uses the same names.
std::string x264_csp(int chroma_format) {
  return chroma_format == 3   ? "i444"
         : chroma_format == 2 ? "i422"
         : chroma_format == 0 ? "i400"
                              : "i420";
}

// The parameter-parser form, name=value: a switch "x" as x=1 and "no-x" as
// x=0, which both parsers read. ffmpeg and HandBrake split the list at ':', so
// a pair of numbers is written with ',' (both parsers take it) and any other
// ':' escaped as ffmpeg's option parser unescapes it.
std::string parameter_pair(const EncoderOption& option) {
  // An option without a value is a switch: "no-wpp" becomes "wpp=0", "wpp" becomes "wpp=1".
  if (!option.value) {
    if (option.name.starts_with("no-")) return option.name.substr(3) + "=0";
    return option.name + "=1";
  }
  std::string value = *option.value;
  // A deblock of "1:-1" comes out as "deblock=1,-1", while a sar of "4:3" comes out as "sar=4\:3"
  // with one real backslash.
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
  // The ':' goes only between entries, so a list never starts with an empty one. The pair must
  // already have its own colons replaced or escaped, as parameter_pair does.
  if (!list.empty()) list += ':';
  list += pair;
}

// The options both parameter lists carry beside the list itself: what the
// encoder CLI takes as its own options.
std::string parameter_list(const Reproduction& reproduction, bool with_level) {
  std::string list;
  for (const EncoderOption& option : reproduction.options) join_pair(list, parameter_pair(option));
  // For x265 these fields are not read: its entries, level-idc among them, arrive as ordinary
  // options in the loop above.
  if (is_x264(reproduction)) {
    if (with_level && !reproduction.level.empty()) join_pair(list, "level=" + reproduction.level);
    if (reproduction.colorprim) join_pair(list, "colorprim=" + *reproduction.colorprim);
    if (reproduction.transfer) join_pair(list, "transfer=" + *reproduction.transfer);
    if (reproduction.colormatrix) join_pair(list, "colormatrix=" + *reproduction.colormatrix);
    // The range has three states: unset writes nothing, so that an unknown range is not passed off
    // as limited.
    if (reproduction.full_range) {
      join_pair(list, *reproduction.full_range ? "fullrange=on" : "fullrange=off");
    }
  }
  return list;
}

std::vector<std::string> encoder_form(const Reproduction& reproduction) {
  std::vector<std::string> arguments;
  // Everything from here on is relative to the preset and tune, since the options hold only what
  // differs from them.
  add(arguments, "--preset", reproduction.preset);
  if (!reproduction.tune.empty()) add(arguments, "--tune", reproduction.tune);
  if (reproduction.pass != 0) add(arguments, "--pass", std::to_string(reproduction.pass));
  switch (reproduction.rate) {
    case RateMode::crf:
      add(arguments, "--crf", reproduction.rate_value);
      break;
    case RateMode::bitrate:
      add(arguments, "--bitrate", reproduction.rate_value);
      break;
    case RateMode::qp:
      add(arguments, "--qp", reproduction.rate_value);
      break;
    case RateMode::none:
      break;
  }
  // Here a switch keeps its own spelling, "--no-wpp", and a value is passed unescaped as the next
  // argument, because no list is split at ':'.
  for (const EncoderOption& option : reproduction.options) {
    arguments.push_back("--" + option.name);
    if (option.value) arguments.push_back(*option.value);
  }
  if (!reproduction.profile.empty()) add(arguments, "--profile", reproduction.profile);
  if (is_x264(reproduction)) {
    if (!reproduction.level.empty()) add(arguments, "--level", reproduction.level);
    // 8 bit and 4:2:0 (chroma format 1) are taken as the defaults and left unwritten, here and in
    // the x265 branch.
    if (reproduction.bit_depth != 8) {
      add(arguments, "--output-depth", std::to_string(reproduction.bit_depth));
    }
    if (reproduction.chroma_format != 1) {
      add(arguments, "--output-csp", x264_csp(reproduction.chroma_format));
    }
    if (reproduction.colorprim) add(arguments, "--colorprim", *reproduction.colorprim);
    if (reproduction.transfer) add(arguments, "--transfer", *reproduction.transfer);
    if (reproduction.colormatrix) add(arguments, "--colormatrix", *reproduction.colormatrix);
    // The same flag that parameter_list writes as fullrange=on or off is spelled pc or tv for the
    // program.
    if (reproduction.full_range) add(arguments, "--range", *reproduction.full_range ? "pc" : "tv");
  } else {
    if (reproduction.bit_depth != 8) {
      add(arguments, "--output-depth", std::to_string(reproduction.bit_depth));
    }
    // x265 is told the layout of the input it gets, where x264 above is told the layout to
    // produce.
    if (reproduction.chroma_format != 1) {
      add(arguments, "--input-csp", x264_csp(reproduction.chroma_format));
    }
  }
  return arguments;
}

std::string pixel_format(const Reproduction& reproduction) {
  const int chroma = reproduction.chroma_format;
  std::string format = chroma == 0   ? "gray"
                       : chroma == 2 ? "yuv422p"
                       : chroma == 3 ? "yuv444p"
                                     : "yuv420p";
  // The depth and byte order follow the base name: chroma format 1 at 10 bits gives "yuv420p10le",
  // 0 gives "gray10le". At 8 bits the base name is already complete.
  if (reproduction.bit_depth != 8) {
    format += (chroma == 0 ? "" : "") + std::to_string(reproduction.bit_depth) + "le";
  }
  return format;
}

std::vector<std::string> ffmpeg_form(const Reproduction& reproduction) {
  std::vector<std::string> arguments;
  const bool x264 = is_x264(reproduction);
  add(arguments, "-c:v", x264 ? "libx264" : "libx265");
  add(arguments, "-preset", reproduction.preset);
  if (!reproduction.tune.empty()) add(arguments, "-tune", reproduction.tune);
  // Built early but added last, because the x265 pass below may still have to join it.
  std::string list = parameter_list(reproduction, true);
  switch (reproduction.rate) {
    case RateMode::crf:
      add(arguments, "-crf", reproduction.rate_value);
      break;
    case RateMode::bitrate:
      // ffmpeg's -b:v counts bits per second, so the kilobit figure needs the suffix: "5000"
      // becomes "5000k". The encoder programs and HandBrake's --vb take the bare number.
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
  // One name carries both depth and chroma, so a change in either writes the whole format.
  if (reproduction.bit_depth != 8 || reproduction.chroma_format != 1) {
    add(arguments, "-pix_fmt", pixel_format(reproduction));
  }
  if (reproduction.no_chroma_location) add(arguments, "-chroma_sample_location", "unspecified");
  if (!list.empty()) add(arguments, x264 ? "-x264-params" : "-x265-params", list);
  return arguments;
}

std::vector<std::string> handbrake_form(const Reproduction& reproduction) {
  std::vector<std::string> arguments;
  const bool x264 = is_x264(reproduction);
  std::string encoder = x264 ? "x264" : "x265";
  // HandBrake picks the depth through the encoder's name: 10 bits with x265 gives "x265_10bit".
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
    // --quality stands for crf, so a constant qp is not written here but joins the --encopts list
    // below.
    case RateMode::qp:
    case RateMode::none:
      break;
  }
  // One switch makes HandBrake run both passes itself, which is why reproduce_preamble has nothing
  // to say for this form.
  if (reproduction.pass == 2) arguments.push_back("--two-pass");
  if (!reproduction.profile.empty()) add(arguments, "--encoder-profile", reproduction.profile);
  // HandBrake sets the GOP from the frame rate and, for x264, the colour from
  // the source before it reads the options: both are given back here.
  std::string list;
  // The restated options stand ahead of the encode's own, and both go through parameter_pair, so
  // they share one spelling and escaping.
  for (const EncoderOption& option : reproduction.restated) join_pair(list, parameter_pair(option));
  const std::string rest = parameter_list(reproduction, true);
  if (!rest.empty()) join_pair(list, rest);
  if (reproduction.rate == RateMode::qp) join_pair(list, "qp=" + reproduction.rate_value);
  if (!list.empty()) add(arguments, "--encopts", list);
  return arguments;
}

// Works from a list of characters known to be plain, so anything unexpected gets quoted. A
// backslash is not on it: the "\:" from parameter_pair is therefore quoted and reaches ffmpeg
// intact. An empty argument needs quotes too, or the shell would drop it and the option before it
// would take the next word as its value.
bool needs_quotes(const std::string& argument) {
  if (argument.empty()) return true;
  for (const char c : argument) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == ',' || c == ':' || c == '=' ||
                       c == '/' || c == '+' || c == '@' || c == '%';
    if (!plain) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> reproduce_arguments(const Reproduction& reproduction, ReproduceForm form) {
  // Without a known encoder there is no command to give; callers get an empty list, not an error.
  if (!reproduction.encoder) return {};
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

// Writes one line for a POSIX shell, quoting only the arguments that need it.
std::string shell_join(std::span<const std::string> arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    if (!needs_quotes(argument)) {
      line += argument;
      continue;
    }
    line += '\'';
    for (const char c : argument) {
      if (c == '\'') {
        // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
        // written and a new one opened: it's becomes 'it'\''s'.
        line += "'\\''";
      } else {
        line += c;
      }
    }
    line += '\'';
  }
  return line;
}

// Gives the sentence that tells the user which passes must run beforehand. It is empty for a
// single pass or a first pass (0 or 1), which need nothing before them.
std::string reproduce_preamble(const Reproduction& reproduction, ReproduceForm form) {
  if (!reproduction.encoder || reproduction.pass < 2 || form == ReproduceForm::handbrake) return {};
  const std::string first =
      form == ReproduceForm::ffmpeg && is_x264(reproduction) ? "-pass 1" : "--pass 1";
  // Three spellings, matching where each form puts the pass: "-pass 1" for ffmpeg with x264,
  // "pass=1 in -x265-params" for ffmpeg with x265, and "--pass 1" for the encoders' own programs.
  const std::string spelled =
      form == ReproduceForm::ffmpeg && !is_x264(reproduction) ? "pass=1 in -x265-params" : first;
  // Pass 3 reads the first pass's statistics and updates them, so it has a neighbour on both
  // sides.
  if (reproduction.pass == 3) {
    return "a middle pass: before it a first pass with the same options and " + spelled +
           ", and after it the last pass with pass 2";
  }
  return "the second pass: first run the same options with " + spelled + " on the same input";
}

}  // namespace corvalin
