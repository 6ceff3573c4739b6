/*
 * Reports one failed source on standard error, in step with what the run has already sent to
 * standard output.
 */
#include "cli/report.hpp"

#include <iostream>

#include "cli/progress_line.hpp"
#include "load/named_source.hpp"

namespace corvalin::cli {

void report_file_error(StandardOutput& out, ProgressLine* progress, std::string_view shown,
                       std::string_view message) {
  out.flush();
  if (progress) progress->clear();
  std::cerr << "corvalin-cli: " << load::source_in_message(shown) << ": " << message << std::endl;
}

}  // namespace corvalin::cli
