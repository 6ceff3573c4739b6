// Pasted settings text from standard input.
#pragma once

#include <string>

namespace corvalin::cli {

// Standard input up to its first byte 0: clipboard text ends there, so a paste
// from a pipe ends there too.
[[nodiscard]] std::string read_paste_from_stdin();

}  // namespace corvalin::cli
