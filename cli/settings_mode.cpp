/*
 * Prints the settings of pasted text or of each file the walk yields, or their explanation, or
 * just the place they were found. print_settings builds the walk and gives read_in_order the
 * print_file callback, which sorts out skipped, failed and empty items before write_one renders
 * the rest. The callback shares status and first_output with the function by reference, so one
 * failed file marks the whole run while later files still print.
 */
#include "cli/settings_mode.hpp"

#include <cstdint>
#include <exception>
#include <new>

#include "cli/progress_line.hpp"
#include "cli/report.hpp"
#include "core/folder_walk.hpp"
#include "core/loaded_settings.hpp"
#include "core/no_settings.hpp"
#include "core/render_explain.hpp"
#include "core/render_file_lines.hpp"
#include "core/render_settings.hpp"

namespace corvalin::cli {
namespace {

// The settings of one source, or with `explain` their explanation.
void write_one(ByteSink& out, Format format, bool explain, LoadedSettings& settings) {
  if (explain) {
    out.write(render_explanation(settings, format));
  } else {
    render_settings(out, settings, format);
  }
}

}  // namespace

int print_settings(StandardOutput& out, const std::vector<std::string>& files,
                   const SettingsOptions& options) {
  load::LoadOptions load = options.read.load;
  load.sorted = options.sorted;
  if (files.empty()) {  // --paste
    LoadedSettings pasted = load::load_pasted(load);
    write_one(out, options.format, options.explain, pasted);
    return 0;
  }

  int status = 0;
  bool first_output = true;
  // One folder can yield many files, so -r counts as several even with a single path.
  const bool many = files.size() > 1 || options.recursive;
  ProgressLine* progress = options.progress;
  FolderWalk walk(files, options.recursive);
  const auto print_file = [&](load::ReadJob& job) {
    const std::string& path = job.item.path;
    LoadedSettings settings;
    // Standard input comes from the pool as a file does (read_in_order).
    if (job.item.kind == WalkItem::Kind::repeated || load::not_media(job)) return;
    if (job.item.kind == WalkItem::Kind::folder_error || !job.settings) {
      const bool folder = job.item.kind == WalkItem::Kind::folder_error;
      report_file_error(out, progress, path, folder ? job.item.message : job.error);
      status = 1;
      return;
    }
    // The settings are moved out of the job, so job.settings must not be used after this.
    settings = load_file(std::move(*job.settings), path, options.sorted);
    const std::string name = load::source_in_message(path);
    // Answered before the check for settings, so a file without them still gets its place printed
    // and leaves the status alone.
    if (options.source) {
      out.write(source_line(name, settings.source().place));
      return;
    }
    if (!settings.has_settings() && !options.fixed_place) {
      report_file_error(out, progress, path, no_settings_message(settings.source().place));
      status = 1;
      return;
    }
    // Cut settings are still printed below; the message is a warning and does not change the
    // status.
    if (const std::uint64_t cut = settings.source().place.cut_bytes; cut > 0)
      report_file_error(out, progress, path, settings_cut_message(cut));
    if (many && options.format != Format::json) out.write(file_header(name, first_output));
    first_output = false;
    write_one(out, options.format, options.explain, settings);
    if (progress && options.output_on_terminal) {
      progress->clear();
      out.flush();
    }
  };
  load::read_in_order(walk, options.read, nullptr, print_file);
  return status;
}

}  // namespace corvalin::cli
