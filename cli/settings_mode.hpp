// corvalin-cli's first mode: the settings of --paste or of each FILE (or
// each file of the folders with -r), or with --source where they were found.
#pragma once

#include <string>
#include <vector>

#include "cli/output.hpp"
#include "cli/output_sink.hpp"
#include "load/read_in_order.hpp"

namespace corvalin::cli {

class ProgressLine;

struct SettingsOptions {
  Format format = Format::lines;
  bool sorted = false;
  bool explain = false;
  bool source = false;       // where the settings were found, not them
  bool fixed_place = false;  // a file without settings gives the fixed place's text
  bool recursive = false;
  bool output_on_terminal = false;
  load::ReadOptions read;
  ProgressLine* progress = nullptr;
};

// The settings on standard output, the failures of files on standard error,
// with a header per file when there are several; files empty: --paste. The
// status to exit with.
[[nodiscard]] int print_settings(StandardOutput& out, const std::vector<std::string>& files,
                                 const SettingsOptions& options);

}  // namespace corvalin::cli
