// The options that make an encode's settings again: the closest preset and
// tune, then only what differs from them, in the encoder's own option names
// and value forms; and the same for ffmpeg and HandBrakeCLI.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/rate_control.hpp"
#include "core/settings_message.hpp"
#include "core/stream_facts.hpp"

namespace corvalin {

// One option as the encoder's parameter parser names it (x264_param_parse,
// x265_param_parse): "ref" with "6"; a switch without a value, "no-cabac",
// "open-gop".
struct EncoderOption {
  std::string name;
  std::optional<std::string> value;
};

enum class ReproduceForm { encoder, ffmpeg, handbrake };

// A key the options leave out or pass unchecked, and why; form when only that
// form's tool cannot take it.
struct ReproduceNote {
  std::string key;
  std::string reason;
  std::optional<ReproduceForm> form = std::nullopt;
};

struct Reproduction {
  std::optional<Encoder> encoder;  // nullopt: neither x264 nor x265 settings
  std::string data_version;        // the preset data's encoder version, "164", "3.5"
  // The build of the data's table: x264's revision "2705", x265's "3.5"; the
  // options are those that build takes.
  std::string data_build;
  bool exact = true;  // false: the text names another encoder version
  std::string preset;
  std::string tune;  // empty without one
  RateMode rate = RateMode::none;
  std::string rate_value;  // the crf, the bitrate in kbit/s or the qp
  // 0: one pass; 1: a first pass; 2: the last pass of two, after a first pass
  // with the same options and pass 1; 3: a middle pass of several (x265).
  int pass = 0;
  // Everything else, in the order the settings text writes the keys.
  std::vector<EncoderOption> options;
  // From the stream's parameter sets, or the settings where they tell.
  std::string profile;  // empty: the encoder's own choice gives it
  std::string level;    // empty: not known (x264) or in options (x265)
  int bit_depth = 8;
  int chroma_format = 1;  // 0 = 4:0:0, 1 = 4:2:0, 2 = 4:2:2, 3 = 4:4:4
  // x264's colour names where the stream tells them (x265's string does).
  std::optional<std::string> colorprim;
  std::optional<std::string> transfer;
  std::optional<std::string> colormatrix;
  std::optional<bool> full_range;
  bool facts_known = false;  // whether stream facts were given
  // Values that equal the preset's but that HandBrake sets on its own before
  // it reads the options (the GOP from the frame rate, the colour from the
  // source): its form states them again.
  std::vector<EncoderOption> restated;
  // x265 wrote total-frames=1: the stream is one picture, which x265 marks in
  // the profile (Main Still Picture) when it knows the count beforehand.
  bool one_picture = false;
  // x265's string says the stream has no chroma location: ffmpeg would give
  // it its input's unless told there is none.
  bool no_chroma_location = false;
  // Options the encoder form would add that the version's own program does
  // not take ("output-depth" before x264 r2868), from the preset data: that
  // form leaves them out and not_reproducible says so.
  std::vector<std::string> encoder_lacks;
  std::vector<ReproduceNote> unverified;
  std::vector<ReproduceNote> not_reproducible;
};

// settings_text and entries as explain() takes them; facts from the stream's
// parameter sets, nullptr when there are none (a paste). Linear in the
// entries.
[[nodiscard]] Reproduction reproduce(std::string_view settings_text,
                                     std::span<const std::string_view> entries,
                                     const StreamFacts* facts);

// The arguments to put after the program's name (x264 / x265, ffmpeg -i IN,
// HandBrakeCLI -i IN -o OUT), one per element, unquoted. Empty without an
// encoder.
[[nodiscard]] std::vector<std::string> reproduce_arguments(const Reproduction& reproduction,
                                                           ReproduceForm form);

// What must come before the arguments, as one sentence, or empty: a two-pass
// second pass names its first pass.
[[nodiscard]] std::string reproduce_preamble(const Reproduction& reproduction, ReproduceForm form);

// What the form's line cannot give, one sentence each, for the plain output
// to say beside it: the not_reproducible notes of every form and of this one,
// "KEY: REASON" (the reason alone for a note without a key).
[[nodiscard]] std::vector<std::string> reproduce_shortfalls(const Reproduction& reproduction,
                                                            ReproduceForm form);

}  // namespace corvalin
