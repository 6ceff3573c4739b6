// Each encoder's rules from one settings entry to the options that set it
// again: only what differs from the preset, in the encoder's option names.
#pragma once

#include <string>

#include "core/reproduce/option_builder.hpp"

namespace corvalin::reproduce_parts {

// true: the entry is read (it gave its options, or needs none); false: a key
// or value form the rules do not know, left to pass_through.
[[nodiscard]] bool x264_entry(Builder& build, const Entry& entry);

// The keys x265 writes in groups, read over several entries: zones, the
// display window, the sample aspect.
struct X265Groups {
  std::string zones;
  std::string zone;  // the zone being read
  bool in_zone = false;
  std::string display_window;  // left,top,right,bottom as they come
  int window_parts = 0;
  bool conformance = false;  // behind "conformance-window-offsets"
};

// As x264_entry; groups carries the grouped keys from entry to entry, and
// its zones are whole once every entry is read.
[[nodiscard]] bool x265_entry(Builder& build, const Entry& entry, X265Groups& groups);

}  // namespace corvalin::reproduce_parts
