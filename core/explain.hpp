// Which preset and tune of x264 or x265 an encode was made with, and what the
// user changed from them.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/locate.hpp"

namespace corvalin {

struct ChangedParameter {
  std::size_t entry_index = 0;  // into the entries given to explain
  std::string key;
  std::string value;  // as entry_key_value gives it: "6", or "no-sao" for a switch
  std::optional<std::string> preset_value;  // nullopt: the preset does not write the key
  bool is_switch = false;
};

struct Explanation {
  std::optional<Encoder> encoder;  // nullopt: neither the header nor the names tell
  std::string preset;
  std::string tune;  // empty without a tune
  // False when the text names an encoder version other than the data's
  // (x264's core number, x265's version): the match is then approximate.
  bool exact = true;
  std::string data_version;               // the data's version, "164" or "3.5"
  std::vector<ChangedParameter> changed;  // in the entries' order
  std::size_t context_count = 0;          // entries left out as context parameters
};

// settings_text is the text the entries were parsed from: its part before
// options_marker (the header, where there is one) names the encoder and its
// version; without one the parameter names tell x264 ("b_pyramid") from
// x265 ("b-pyramid"). The combination chosen is the one whose values differ
// from the entries' in the fewest parameters, counting an entry whose key the
// combination does not write; keys the combination writes but the entries
// lack are not counted (x264 leaves out what does not apply, such as the
// B-frame parameters without B-frames). Ties go to no tune, then the preset
// nearer medium, then the faster one. Empty entries and keys, and context
// parameters, are not compared. Linear in the entries' size.
[[nodiscard]] Explanation explain(std::string_view settings_text,
                                  std::span<const std::string_view> entries);

// "x264 preset slow, tune film", "x265 preset medium", "unknown encoder";
// an approximate match adds " (approximate: data from x264 core 164)".
[[nodiscard]] std::string explanation_heading(const Explanation& explanation);

// "ref=6 (preset: 5)", "no-sao (preset: sao)", "slices=4 (preset: not set)".
[[nodiscard]] std::string changed_line(const ChangedParameter& changed);

// The heading, one changed_line each, then "N context parameters left out",
// each line ending in LF. Unknown encoder: the heading alone.
[[nodiscard]] std::string explanation_text(const Explanation& explanation);

// One line for the window: "x264 preset slow + tune film, 3 changed",
// "x265 preset medium, 0 changed, approximate", "unknown encoder". With the
// index of a selected entry that differs from the preset, its changed_line
// follows: "x264 preset medium, 1 changed - ref=6 (preset: 3)".
[[nodiscard]] std::string explanation_status(const Explanation& explanation,
                                             std::optional<std::size_t> selected = std::nullopt);

}  // namespace corvalin
