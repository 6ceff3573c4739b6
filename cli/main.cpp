// corvalin-cli: the settings of stream files or of pasted text, for scripts.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/compare_modes.hpp"
#include "cli/load_source.hpp"
#include "cli/output.hpp"
#include "cli/output_sink.hpp"
#include "cli/path_quoting.hpp"
#include "cli/reproduce_mode.hpp"
#include "core/loaded_settings.hpp"
#include "core/render_explain.hpp"
#include "core/render_settings.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using corvalin::cli::Format;
using corvalin::cli::quote_path;

// The settings of one source, or with `explain` their explanation.
void write_one(corvalin::cli::ByteSink& out, Format format, bool explain,
               corvalin::LoadedSettings& settings) {
  if (explain) {
    out.write(corvalin::render_explanation(settings, format));
  } else {
    corvalin::render_settings(out, settings, format);
  }
}

void report(corvalin::cli::StandardOutput& out, const std::string& path, std::string_view what) {
  out.flush();
  std::cerr << "corvalin-cli: " << quote_path(path) << ": " << what << std::endl;
}

// The settings of --paste or of each FILE on standard output, the failures of
// files on standard error; the status to exit with.
int print_settings(corvalin::cli::StandardOutput& out, Format format, bool sorted, bool explain,
                   bool source, bool fixed_place, const std::vector<std::string>& files) {
  if (files.empty()) {  // --paste
    corvalin::LoadedSettings pasted = corvalin::cli::load_pasted(sorted);
    write_one(out, format, explain, pasted);
    return 0;
  }

  int status = 0;
  bool first_output = true;
  for (const std::string& path : files) {
    corvalin::LoadedSettings settings;
    try {
      settings = corvalin::load_file(path, sorted);
    } catch (const std::exception& error) {
      report(out, path, error.what());
      status = 1;
      continue;
    }
    if (source) {
      out.write(quote_path(path) + ": " + corvalin::describe_source(settings.source().place) +
                "\n");
      continue;
    }
    if (!settings.has_settings() && !fixed_place) {
      report(out, path, corvalin::no_settings_found);
      status = 1;
      continue;
    }
    if (files.size() > 1 && format != Format::json) {
      out.write((first_output ? "==> " : "\n==> ") + quote_path(path) + " <==\n");
    }
    first_output = false;
    write_one(out, format, explain, settings);
  }
  return status;
}

const char* compare_usage_problem(bool diff, bool table, bool paste, bool source, bool sorted,
                                  bool fixed_place, bool all, Format format,
                                  const std::vector<std::string>& files) {
  if (diff && table) return "--diff and --table go alone";
  if (paste || source || sorted || fixed_place) {
    return "--diff and --table take no --paste, --source, --sort or --fixed-place";
  }
  if (table && all) return "--all goes with --diff";
  const auto stdin_sources = std::count(files.begin(), files.end(), "-");
  if (stdin_sources > 1) return "at most one source can be - (standard input)";
  if (diff) {
    if (files.size() != 2) return "--diff takes two sources: FILE or -";
    if (format != Format::lines && format != Format::json && format != Format::excel) {
      return "--diff prints as lines (default), json or excel";
    }
    return nullptr;
  }
  if (files.empty()) return "--table takes one FILE or more";
  if (format != Format::lines) return "--table prints one form only: leave out --format";
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::ios::sync_with_stdio(false);
  corvalin::cli::StandardOutput::keep_descriptor_taken();
  corvalin::cli::StandardOutput out;

  CLI::App app{
      "Shows the encoder settings that x264 and x265 write into their streams, one parameter "
      "per line.",
      "corvalin-cli"};
  Format format = Format::lines;
  bool sorted = false;
  bool paste = false;
  bool source = false;
  bool explain = false;
  bool fixed_place = false;
  bool diff = false;
  bool all = false;
  bool table = false;
  std::vector<std::string> files;
  std::string format_list;
  for (const auto& [name, value] : corvalin::cli::format_names) {
    format_list += (format_list.empty() ? "" : ", ") + name;
  }
  app.add_option("--format", format, format_list + " (default: lines)")
      ->type_name("FMT")
      ->transform(CLI::CheckedTransformer(corvalin::cli::format_names).description(""));
  app.add_flag("--sort", sorted, "sort the entries case-insensitively");
  CLI::Option* paste_flag =
      app.add_flag("--paste", paste, "read pasted settings text from standard input");
  CLI::Option* source_flag = app.add_flag(
      "--source", source,
      "print where each FILE's settings were found (PATH: PLACE, or PATH: none), not the settings");
  app.add_flag("--fixed-place", fixed_place,
               "for a FILE without settings, print the text at the fixed place (byte 107) as the "
               "window shows it instead of failing");
  app.add_flag("--explain", explain,
               "name the closest x264/x265 preset and tune and list the parameters changed from "
               "them (--format lines or json)");
  std::string reproduce;
  CLI::Option* reproduce_flag = app.add_flag(
      "--reproduce{encoder}", reproduce,
      "print the options that make the same encode again: encoder (x264/x265, the default), "
      "ffmpeg or handbrake (--format lines or json)");
  CLI::Option* file_option = app.add_option("FILE", files, "stream files to read")->type_name("");
  paste_flag->excludes(file_option)->excludes(source_flag);
  app.add_flag("--diff", diff,
               "compare two sources, FILE or - for pasted text: what differs, as -KEY=VALUE "
               "and +KEY=VALUE lines (or --format json or excel)");
  app.add_flag("--all", all, "with --diff: also the keys that are the same");
  app.add_flag("--table", table,
               "one row per key across the FILEs, one column per FILE, tab-separated");
  app.footer(
      "Exit status: 0 on success, 1 when a FILE could not be read or holds no x264 or x265 "
      "settings, 2 on a usage error.\n"
      "With --diff as diff(1): 0 when nothing differs, 1 when something does, 2 on trouble.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    try {
      out.write(app.help());
      out.finish();
    } catch (const corvalin::cli::WriteError& error) {
      return corvalin::cli::report_write_error(error);
    }
    return 0;
  } catch (const CLI::ParseError& error) {
    std::cerr << "corvalin-cli: " << error.what() << "\n\n" << app.help();
    return 2;
  }
  const char* usage_problem = nullptr;
  if (reproduce_flag->count() > 0 && (explain || diff || table || source || sorted || fixed_place ||
                                      (format != Format::lines && format != Format::json))) {
    usage_problem =
        "--reproduce prints lines or json, without other modes, --sort or --fixed-place";
  } else if (reproduce_flag->count() > 0 &&
             corvalin::cli::reproduce_form(reproduce) == std::nullopt) {
    usage_problem = "--reproduce takes encoder, ffmpeg or handbrake";
  } else if (explain && (diff || table)) {
    usage_problem = "--explain goes without --diff and --table";
  } else if (explain && (source || (format != Format::lines && format != Format::json))) {
    usage_problem = "--explain prints lines or json, not with --source";
  } else if (diff || table) {
    usage_problem =
        compare_usage_problem(diff, table, paste, source, sorted, fixed_place, all, format, files);
  } else if (all) {
    usage_problem = "--all goes with --diff";
  } else if (!paste && files.empty()) {
    usage_problem = "give a FILE or --paste";
  }
  if (usage_problem) {
    std::cerr << "corvalin-cli: " << usage_problem << "\n\n" << app.help();
    return 2;
  }

  try {
    int status = 0;
    if (reproduce_flag->count() > 0) {
      status = corvalin::cli::run_reproduce(out, format, *corvalin::cli::reproduce_form(reproduce),
                                            files);
    } else if (diff) {
      status = corvalin::cli::run_diff(out, files[0], files[1], format, all);
    } else if (table) {
      status = corvalin::cli::run_table(out, files);
    } else {
      status = print_settings(out, format, sorted, explain, source, fixed_place, files);
    }
    out.finish();
    return status;
  } catch (const corvalin::cli::WriteError& error) {
    // A lost --diff is trouble, not a difference.
    const int status = corvalin::cli::report_write_error(error);
    return diff && status == 1 ? 2 : status;
  } catch (const std::system_error& error) {
    // Only reading standard input throws this far, before anything is written.
    std::cerr << "corvalin-cli: standard input: " << error.code().message() << std::endl;
    return diff ? 2 : 1;
  }
}
