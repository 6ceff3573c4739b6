// Which preset and tune of x264 or x265 an encode was made with, and what the
// user changed from them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_message.hpp"

namespace corvalin {

struct PresetTable;

// An entry whose value differs from the preset's; its key and value are
// preset_parameter of that entry. Kept small: a long paste can differ in
// millions of entries.
struct ChangedParameter {
  std::size_t entry_index = 0;  // into the entries given to explain
  // The preset's value (static storage); nullopt: the preset does not write the key.
  std::optional<std::string_view> preset_value;
};

struct Explanation {
  std::optional<Encoder> encoder;  // nullopt: neither the header nor the names tell
  std::string preset;
  std::string tune;  // empty without a tune
  // False when the data holds no table for the encoder version the text
  // names (preset_table_for): the match is then approximate.
  bool exact = true;
  // The table matched (static storage; null without preset data), its
  // version as headers name it ("164", "3.5") and its names
  // (table_range_name, table_name: "x264 r2937-r3192", "x264 r2937-r3192,
  // made with 0.164.3095 baee400").
  const PresetTable* table = nullptr;
  std::string data_version;
  std::string data_range;
  std::string data_name;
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
// The same for entries that stand nowhere side by side: entry(i) for each i
// below count, asked for more than once. A list of millions keeps only the
// places of its entries, where a span of their views would take 16 bytes each.
[[nodiscard]] Explanation explain(std::string_view settings_text, std::size_t count,
                                  const std::function<std::string_view(std::size_t)>& entry);

// "x264 preset slow, tune film", "x265 preset medium", "unknown encoder";
// an approximate match adds " (approximate: data of x264 r2937-r3192)".
[[nodiscard]] std::string explanation_heading(const Explanation& explanation);

// The entry with the preset's value: "ref=6 (preset: 5)", "no-sao (preset:
// sao)", "slices=4 (preset: not set)".
[[nodiscard]] std::string changed_line(const ChangedParameter& changed, std::string_view entry);

// The heading, one changed_line each (escaped by the line rule,
// core/line_escape.hpp), "N context parameters left out", then "preset
// data: " and data_name, each line ending in LF. Unknown encoder: the
// heading alone.
// entries are those given to explain.
[[nodiscard]] std::string explanation_text(const Explanation& explanation,
                                           std::span<const std::string_view> entries);

// One line for the window: "x264 preset slow + tune film, 3 changed",
// "x265 preset medium, 0 changed, approximate", "unknown encoder".
[[nodiscard]] std::string explanation_status(const Explanation& explanation);
// The same for a selected entry (index and text): when it differs from the
// preset, its changed_line follows: "x264 preset medium, 1 changed - ref=6
// (preset: 3)".
[[nodiscard]] std::string explanation_status(const Explanation& explanation, std::size_t selected,
                                             std::string_view selected_entry);

}  // namespace corvalin
