// The one quoting of bytes for a POSIX shell in Corvalin's outputs: a path on
// a line of its own (corvalin-cli's "==> PATH <==" header, "PATH: ..." lines
// and messages, a sheet's rows) and the arguments --reproduce prints.
//
// Quoted, the bytes are runs in '...' (a quote inside written '\'') beside
// $'...' runs of the control bytes (below 0x20, and 0x7F) as C escapes (\n,
// \t, \033...), as GNU ls --quoting-style=shell-escape writes them: a shell
// (bash, zsh, ksh, and POSIX.1-2024 sh) reads the result back as one word of
// the exact bytes, and it holds no control byte, so it stays on its line and
// a terminal acts on nothing. Bytes from 0x80 stand for themselves.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace corvalin {

// The path as it is, unless it holds a control byte: then quoted.
// "missing\nname" -> 'missing'$'\n''name'.
[[nodiscard]] std::string quote_path(std::string_view path);

// The argument as it is when it is only letters, digits and - _ . , : = / + @ %,
// else quoted ('' for the empty one): "G(1,2)" -> 'G(1,2)'; "a\x1b" -> 'a'$'\033'''.
[[nodiscard]] std::string shell_word(std::string_view argument);

// shell_word of each argument, joined by spaces: one line whatever they hold.
// "--preset", "slow", "--zones", "0,9,b=2 x" -> "--preset slow --zones '0,9,b=2 x'".
[[nodiscard]] std::string shell_join(std::span<const std::string> arguments);

}  // namespace corvalin
