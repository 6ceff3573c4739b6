/*
 * Turns what the stream's parameter sets say into fields and options of a Reproduction. For each
 * encoder, apply_facts works out the profile the settings alone would lead to and records the
 * stream's own profile only when the two differ. The x264 path first copies bit depth and chroma
 * format from the facts, then also takes level, colour and range. The x265 path instead relies on
 * the bit depth, chroma format and one_picture already held in out, and may add a maxrate to reach
 * the level.
 */
#include "core/reproduce/stream_fact_options.hpp"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/reproduce/x265_level.hpp"

namespace corvalin::reproduce_parts {
namespace {

// Indexed by the stream's numeric code, so the order is fixed and an empty string keeps the place
// of a code without a name: 9 gives "bt2020", 3 gives nothing.
constexpr std::array<std::string_view, 13> colour_primaries{
    "",          "bt709", "undef",  "",         "bt470m",   "bt470bg", "smpte170m",
    "smpte240m", "film",  "bt2020", "smpte428", "smpte431", "smpte432"};
constexpr std::array<std::string_view, 19> transfer_characteristics{
    "",          "bt709",     "undef",     "",         "bt470m",       "bt470bg", "smpte170m",
    "smpte240m", "linear",    "log100",    "log316",   "iec61966-2-4", "bt1361e", "iec61966-2-1",
    "bt2020-10", "bt2020-12", "smpte2084", "smpte428", "arib-std-b67"};
// Unlike in the two tables above, index 0 holds a name, so code 0 yields "GBR" here.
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

// Gives nullopt for a missing code, one outside the table, an unnamed one and "undef", so the
// caller's field then holds no colour name.
std::optional<std::string> colour_name(std::span<const std::string_view> names,
                                       std::optional<int> code) {
  if (!code || *code < 0 || static_cast<std::size_t>(*code) >= names.size()) return std::nullopt;
  if (names[*code].empty() || names[*code] == "undef") return std::nullopt;
  return std::string(names[*code]);
}

// The profile x264 names itself from the settings and bit depth; a stream
// whose profile is that needs no --profile.
std::string x264_own_profile(const Values& values, int bit_depth, int chroma_format) {
  // Lossless (a constant quantiser of 0) needs High 4:4:4 Predictive.
  if (chroma_format == 3 || (values["rc"] == "cqp" && values["qp"] == "0")) return "high444";
  // The tests run from the most demanding profile down and the first match wins: 10-bit 4:2:2 is
  // "high422", not "high10".
  if (chroma_format == 2) return "high422";
  if (bit_depth > 8) return "high10";
  // An unwritten key reads as an empty string, which differs from "0"; without the empty test a
  // missing cqm would count as a matrix.
  if (values["8x8dct"] == "1" || (values["cqm"] != "0" && !values["cqm"].empty())) {
    return "high";
  }
  if (values["cabac"] == "1" || (values["bframes"] != "0" && !values["bframes"].empty()) ||
      (values["interlaced"] != "0" && !values["interlaced"].empty())) {
    return "main";
  }
  return "baseline";
}

std::string x265_own_profile(int bit_depth, int chroma_format, bool one_picture) {
  if (chroma_format == 1 || chroma_format == 0) {
    // Knowing it encodes one picture, x265 says so in the profile.
    if (bit_depth == 8) return one_picture && chroma_format == 1 ? "mainstillpicture" : "main";
    // The depth is part of the name: 10 gives "main10".
    return "main" + std::to_string(bit_depth);
  }
  // No 4:2:2 profile is 8-bit: x265 writes 8-bit 4:2:2 as Main 4:2:2 10.
  if (chroma_format == 2) return "main422-" + std::to_string(bit_depth == 8 ? 10 : bit_depth);
  return "main444-" + std::to_string(bit_depth);
}

}  // namespace

void apply_facts(Reproduction& out, const Values& values, const StreamFacts* facts) {
  // Without facts out stays untouched, facts_known included.
  if (!facts) return;
  out.facts_known = true;
  if (out.encoder == Encoder::x264) {
    // Depth and chroma format must be set before the comparison below, which reads them back from
    // out.
    out.bit_depth = facts->bit_depth_luma;
    out.chroma_format = facts->chroma_format_idc;
    if (facts->profile != x264_own_profile(values, out.bit_depth, out.chroma_format)) {
      out.profile = facts->profile;
    }
    out.level = facts->level;
    out.colorprim = colour_name(colour_primaries, facts->colour_primaries);
    out.transfer = colour_name(transfer_characteristics, facts->transfer_characteristics);
    out.colormatrix = colour_name(matrix_coefficients, facts->matrix_coefficients);
    out.full_range = facts->full_range;
  } else {
    // A value comes back only when the settings alone would not give this level and tier.
    if (const auto maxrate = x265_level_maxrate(values, facts->level, facts->high_tier)) {
      out.options.push_back({"vbv-maxrate", *maxrate});
    }
    // An empty profile would differ from every predicted name, so it is ruled out first.
    if (!facts->profile.empty() &&
        facts->profile != x265_own_profile(out.bit_depth, out.chroma_format, out.one_picture)) {
      out.profile = facts->profile;
    }
  }
}

}  // namespace corvalin::reproduce_parts
