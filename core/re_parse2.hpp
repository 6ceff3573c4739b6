// The pasted settings normaliser: clipboard text in any accepted shape (settings
// string, bare parameters, " / " list, "--" command line) becomes a settings
// text for parse().
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "core/parse.hpp"

namespace corvalin {

// Put in front of every pasted text; exactly the bytes that parse() cuts from
// a text that holds no "options: ", so a paste keeps all its parameters.
inline constexpr std::string_view paste_prefix = "start=1 ";
static_assert(paste_prefix.size() == cut_without_marker);

// Every run of two or more spaces (0x20 only) becomes one space; TAB, CR, LF
// and all other bytes are kept. squeeze_spaces("a  b\t\tc") == "a b\t\tc".
[[nodiscard]] std::string squeeze_spaces(std::string_view text);

// trim, prefix "start=1 ", " / " -> three spaces, squeeze_spaces, and when the
// text then holds "--" anywhere: " --" -> ":--", " " -> "=", ":--" -> " ".
// re_parse2("--crf 18 --ref 3") == "start=1 crf=18 ref=3". Linear in its size.
[[nodiscard]] std::string re_parse2(std::string_view pasted);
// The same, throwing StopRequested (core/stop_check.hpp) once `stop` is set.
[[nodiscard]] std::string re_parse2(std::string_view pasted, const std::atomic<bool>* stop);

}  // namespace corvalin
