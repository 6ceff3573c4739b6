#include "core/reproduce/form_limits.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace corvalin::reproduce_parts {
namespace {

// Values that equal the preset's but that HandBrake sets on its own before
// it reads the options.
void restate_front_end_values(Reproduction& out, const Values& values) {
  const bool x264 = out.encoder == Encoder::x264;
  if (!x264) out.no_chroma_location = values.find("chromaloc") == "0";
  const auto restate = [&](std::string_view key, std::string name) {
    const auto found = values.find(key);
    if (!found) return;
    const bool stated =
        std::any_of(out.options.begin(), out.options.end(),
                    [&](const EncoderOption& option) { return option.name == name; });
    if (!stated) out.restated.push_back({std::move(name), std::string(*found)});
  };
  restate("keyint", "keyint");
  restate(x264 ? "keyint_min" : "min-keyint", "min-keyint");
  if (!x264) {
    for (const std::string_view key : {"colorprim", "transfer", "colormatrix", "range"}) {
      restate(key, std::string(key));
    }
    // HandBrake turns the metric on with the tune of its name; the encoder
    // itself leaves it off.
    for (const std::string_view metric : {"psnr", "ssim"}) {
      const auto found = values.find(metric);
      if (out.tune == metric && found && !switched_on(metric, *found)) {
        out.restated.push_back({std::string(metric), "0"});
      }
    }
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
  if (!out.colorprim) out.restated.push_back({"colorprim", "undef"});
  if (!out.transfer) out.restated.push_back({"transfer", "undef"});
  if (!out.colormatrix) out.restated.push_back({"colormatrix", "undef"});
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
  const bool x265_lossless = !x264 && lossless && switched_on("lossless", *lossless);
  if (out.rate == RateMode::qp && !(x264 && out.rate_value == "0") && !x265_lossless) {
    note("rc",
         "HandBrake sets the rate control after the options, crf from --quality or a "
         "bitrate from --vb; no option gives a constant quantiser: --quality " +
             out.rate_value + " is the nearest");
  }
  if (out.chroma_format == 0) {
    note(x264 ? "chroma format" : "input-csp", "HandBrake encodes no 4:0:0");
  } else if (!x264 && out.chroma_format == 2 && out.bit_depth == 8) {
    note("input-csp", "HandBrake's 8-bit x265 encodes 4:2:0 or 4:4:4 only");
  }
  if (!x264 && values.find("sar") == "0") {
    note("sar", "HandBrake always writes a pixel aspect (--pixel-aspect), never none");
  }
}

// Options for x265's library user that ffmpeg and HandBrakeCLI cannot take:
// without copy-pic x265 keeps the caller's picture buffers, and both reuse
// theirs (ffmpeg then waits for ever, HandBrake frees a wrong pointer).
void library_takes_pictures(Reproduction& out, const Values& values) {
  if (out.encoder != Encoder::x265 || values.find("copy-pic") != "0") return;
  for (const ReproduceForm form : {ReproduceForm::ffmpeg, ReproduceForm::handbrake}) {
    out.not_reproducible.push_back(
        {"copy-pic", "the tool reuses the picture buffers x265 would keep without a copy", form});
  }
}

}  // namespace

void apply_form_limits(Reproduction& out, const Values& values) {
  restate_front_end_values(out, values);
  handbrake_limits(out, values);
  library_takes_pictures(out, values);
}

}  // namespace corvalin::reproduce_parts
