// The three export texts of the right pane's entries.
//
// Entries are what the pane holds (see pane_entry). An entry without a space
// is exported as if it ended in one: the last item of every x264 stream is
// cut at the byte 0 in front of the stop byte and would otherwise lose its value.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace corvalin {

// lines_to_text: each entry followed by CR LF.
[[nodiscard]] std::string items_as_text(std::span<const std::string_view> entries);

// Per entry: name TAB value CR (CR alone, also after the last row). Name is the
// bytes before the first "=", value the bytes behind it up to the first space
// inclusive; without "=", name is the bytes before the space and value " ".
// "ref=3 " -> "ref\t3 \r"; "wpp " -> "wpp\t \r"; "a=b=c " -> "a\tb=c \r".
[[nodiscard]] std::string items_as_excel(std::span<const std::string_view> entries);

// Per entry: "--" name " " value, joined with nothing between; value as for
// excel but without "=" it is empty. "ref=3 ", "wpp " -> "--ref 3 --wpp ".
[[nodiscard]] std::string items_as_param(std::span<const std::string_view> entries);

}  // namespace corvalin
