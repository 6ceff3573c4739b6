// How corvalin-cli names a path on a line of its own output (the "==> PATH <=="
// header, "PATH: ..." lines, messages on standard error): one path, one line.
// The rule is the core's, which a sheet's rows share.
#pragma once

#include "core/shell_quoting.hpp"

namespace corvalin::cli {

using corvalin::quote_path;

}  // namespace corvalin::cli
