// corvalin-cli's options: what each one sets, and their declarations for
// CLI11 (names, help texts, value checks).
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "cli/output.hpp"

namespace corvalin::cli {

struct Options {
  std::string format_name = "lines";
  Format format = Format::lines;  // format_name's, excel for the sheet modes (resolve)
  bool sorted = false;
  bool paste = false;
  bool source = false;
  bool explain = false;
  bool fixed_place = false;
  bool reproduce = false;  // --reproduce given, with or without a form
  std::string reproduce_form_name;
  bool diff = false;
  bool all = false;
  bool table = false;
  bool recursive = false;
  bool sheet = false;
  bool summary = false;
  bool quiet = false;
  bool keys = false;  // --keys given
  std::vector<std::string> keys_given;
  unsigned jobs = 1;
  bool insecure = false;
  double timeout_seconds = 60;
  std::vector<std::string> files;

  [[nodiscard]] bool sheet_mode() const { return sheet || summary; }
};

// Declares every option of options on app, with the help's texts.
void declare_options(CLI::App& app, Options& options);

// After app parsed: which options were given, and the format they make.
void resolve(const CLI::App& app, Options& options);

// --keys K1,K2 as the columns: split at every comma, empty keys kept.
[[nodiscard]] std::vector<std::string> sheet_keys(const std::vector<std::string>& given);

}  // namespace corvalin::cli
