// corvalin-cli's modes, chosen by the options: --reproduce, --diff, --table,
// --sheet and --summary, or the settings of each source.
#pragma once

#include "cli/options.hpp"
#include "cli/output_sink.hpp"

namespace corvalin::cli {

// Runs the mode that options (which keep the usage rules) choose: output on
// out, failures of sources on standard error. The status to exit with.
// Throws WriteError for a failed write, std::system_error for a failing read
// of standard input, NotEnoughMemory for a paste larger than memory.
[[nodiscard]] int run_mode(StandardOutput& out, const Options& options);

}  // namespace corvalin::cli
