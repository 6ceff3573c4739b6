/*
 * Loads each source in turn, derives the options that would make its encode again and writes them
 * to standard output, while notes, shortfalls and refusals go to standard error. run_reproduce
 * owns the loop, the file headers and the exit status; write_one renders one loaded source and
 * answers whether that worked. A source that fails sets the status to 1 and the loop goes on with
 * the next.
 */
#include "cli/reproduce_mode.hpp"

#include <exception>
#include <iostream>

#include "cli/path_quoting.hpp"
#include "core/line_escape.hpp"
#include "core/no_settings.hpp"
#include "core/render_file_lines.hpp"

namespace corvalin::cli {
namespace {

void report(StandardOutput& out, std::string_view source, std::string_view what) {
  out.flush();
  std::cerr << "corvalin-cli: " << quote_path(std::string(source)) << ": " << what << std::endl;
}

// One source's output, with its first pass named on standard error; false
// when the settings are neither x264's nor x265's.
bool write_one(StandardOutput& out, Format format, ReproduceForm form,
               const LoadedSettings& settings) {
  const Reproduction reproduction = reproduce(settings);
  if (format == Format::json) {
    out.write(reproduction_as_json(settings.source_name(), reproduction));
    // The JSON has been written either way; a missing encoder only turns into a failing status.
    return reproduction.encoder.has_value();
  }
  const std::string line = reproduction_line(reproduction, form);
  // An empty line means there is no answer in this form, so the reason is reported and nothing is
  // written for the source here.
  if (line.empty()) {
    report(out, settings.source_name(), reproduce_refusal(reproduction, form));
    return false;
  }
  const std::string before = reproduce_preamble(reproduction, form);
  if (!before.empty()) report(out, settings.source_name(), before);
  for (const std::string& shortfall : reproduce_shortfalls(reproduction, form)) {
    report(out, settings.source_name(), escaped(shortfall));
  }
  out.write(line + "\n");
  return true;
}

}  // namespace

std::optional<ReproduceForm> reproduce_form(std::string_view name) {
  for (const auto& [form_name, form] : reproduce_form_names) {
    if (form_name == name) return form;
  }
  return std::nullopt;
}

int run_reproduce(StandardOutput& out, Format format, ReproduceForm form,
                  const std::vector<load::NamedSource>& files, const load::LoadOptions& options) {
  if (files.empty()) return write_one(out, format, form, load::load_pasted(options)) ? 0 : 1;
  int status = 0;
  bool first_output = true;
  for (const load::NamedSource& source : files) {
    const std::string& path = source.shown();
    LoadedSettings settings;
    // Only loading is guarded: an exception while writing output leaves the loop and does not
    // count as one file's failure.
    try {
      settings = load::load_named(source, options);
    } catch (const std::exception& error) {
      report(out, path, error.what());
      status = 1;
      continue;
    }
    if (!settings.has_settings()) {
      report(out, path, no_settings_message(settings.source().place));
      status = 1;
      continue;
    }
    // The header waits until a source has loaded with settings, so a failed first file does not
    // use up first_output.
    if (files.size() > 1 && format != Format::json) {
      out.write(file_header(quote_path(path), first_output));
    }
    first_output = false;
    if (!write_one(out, format, form, settings)) status = 1;
  }
  return status;
}

}  // namespace corvalin::cli
