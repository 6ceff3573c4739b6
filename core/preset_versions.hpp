// Which preset table an encode is explained with: the one of the encoder
// version that its settings header names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/preset_table.hpp"
#include "core/settings_message.hpp"

namespace corvalin {

struct ChosenTable {
  const PresetTable* table = nullptr;  // static storage; never null for x264, x265
  // False when the header names a version outside every range, or (x265) one
  // whose own defaults the data lacks, or (x264) only a core that two ranges
  // share: the nearest table is taken.
  bool exact = true;
};

// x264 by its revision ("x264 - core 148 r2705 3f5ed56 - ..."; by its core
// where the header has no revision), x265 by its version ("x265 (build 199)
// - 3.5+1-..."): the table of the range holding it, with the defaults of the
// build nearest to it in that range. A header that names no version gets the
// newest range's table, exactly. Only for encoders with preset data.
[[nodiscard]] ChosenTable preset_table_for(Encoder encoder, std::string_view header);

// x264's revision in a header: "r2705" gives 2705, "r2705M" and "r2705+3"
// 2705, "r0+1795" (a clone without origin/master) 1795; nullopt without one.
[[nodiscard]] std::optional<long> x264_revision(std::string_view header);

// How explanations name a table's data: its range, "x264 r2036-r2710",
// "x265 3.4-3.6"; and with its builds, "x264 r2036-r2710, made with 0.148.2705
// 3f5ed56", "x265 3.4-3.6, made with 3.4 on the table of 3.5".
[[nodiscard]] std::string table_range_name(const PresetTable& table);
[[nodiscard]] std::string table_name(const PresetTable& table);

}  // namespace corvalin
