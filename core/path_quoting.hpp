// How a path is named on a line of its own (corvalin-cli's "==> PATH <=="
// header, "PATH: ..." lines and messages, a sheet's TAB rows): one path, one line.
#pragma once

#include <string>
#include <string_view>

namespace corvalin {

// The path as it is, unless it holds a control byte (below 0x20, or 0x7F):
// then quoted for a POSIX shell the way GNU ls --quoting-style=shell-escape
// and coreutils' messages do, the control bytes as $'...' escapes, so the
// result holds none: "missing\nname" -> 'missing'$'\n''name'. Bytes from 0x80
// stay as they are. Pasting the result into a shell gives the path back.
[[nodiscard]] std::string quote_path(std::string_view path);

}  // namespace corvalin
