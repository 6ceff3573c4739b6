// How corvalin-cli tells of a source that failed while others go on.
#pragma once

#include <string>
#include <string_view>

#include "cli/output_sink.hpp"

namespace corvalin::cli {

class ProgressLine;

// "corvalin-cli: SOURCE: MESSAGE" on standard error (load::source_in_message
// of the shown name), after what standard output holds so far and with the
// progress line out of the way.
void report_file_error(StandardOutput& out, ProgressLine* progress, std::string_view shown,
                       std::string_view message);

}  // namespace corvalin::cli
