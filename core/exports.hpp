// The three export texts of the right pane's entries.
//
// Entries are what the pane holds (see pane_entry). An entry without a space
// is exported as if it ended in one: the last item of every x264 stream is
// cut at the byte 0 in front of the stop byte and would otherwise lose its value.
// Below, s is the 0-based place of the first space of the entry so read and e
// that of its first "=".
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace corvalin {

// lines_to_text: each entry followed by CR LF.
[[nodiscard]] std::string items_as_text(std::span<const std::string_view> entries);

// Per entry: name TAB value CR (CR alone, also after the last row). Name is the
// first e bytes, value up to s + 1 bytes from behind the "="; without "=", name
// is the first s bytes and value " ". A pane entry's one space ends it, so its
// value is all behind the "=".
// Both cells guarded against a spreadsheet's formulas (core/cell_guard.hpp).
// "ref=3 " -> "ref\t3 \r"; "wpp " -> "wpp\t \r"; "a=b=c " -> "a\tb=c \r";
// "x==1 " -> "x\t'=1 \r".
[[nodiscard]] std::string items_as_excel(std::span<const std::string_view> entries);

// Per word of an entry (through each space; only x265's joined
// "conformance-window-offsets right=0 bottom=0" has more than one): "--" name
// " " value, joined with nothing between; value up to s bytes from behind the
// "=", and empty without "=". "ref=3 ", "wpp " -> "--ref 3 --wpp ";
// "conformance-window-offsets right=0 " -> "--conformance-window-offsets
// --right 0 ". A paste of the text gives the entries back.
[[nodiscard]] std::string items_as_param(std::span<const std::string_view> entries);

}  // namespace corvalin
