// Where aligned controls go inside their parent, and the least room they
// need: the one docking rule both backends lay out by. Screen pixels, the
// area's origin at its top left.
//
// alTop controls stack from the top edge and alBottom controls from the
// bottom edge, in the order they were placed; alRight controls then take
// their width from the right edge in the band between; alClient controls share
// what remains, and alNone controls stay at the origin in their own size.
// While the area has room for every control's least size, each docked control
// gets the size it was given as far as the others' least sizes allow: when
// the area shrinks, a docked control gives way down to its least size before
// a client control goes below its own.
#pragma once

#include <span>
#include <vector>

#include "platform/control.hpp"

namespace platform::docking {

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Item {
  TAlign align = TAlign::alNone;
  Size given;  // the size it was given (SetWidth, SetHeight)
  Size least;  // least_of
};

// What a control takes at least: the minimum set for it where there is one
// (a side below 0 is unset), else its given size along the edge it docks to
// (the width for alRight, the height for alTop and alBottom) and nothing
// across; never less than `inner`, what its own aligned children need
// together with its frame.
[[nodiscard]] Size least_of(TAlign align, Size given, Size minimum, Size inner);

struct Placement {
  std::vector<Rect> rects;  // one per item, in the items' order
  // The widest an alRight item (the tallest an alTop or alBottom item) could
  // be in this area, the other items keeping their least sizes; 0 for the rest.
  std::vector<int> room;
};

[[nodiscard]] Placement place(std::span<const Item> items, Rect area);

// The least area in which every item has its least size.
[[nodiscard]] Size least_area(std::span<const Item> items);

}  // namespace platform::docking
