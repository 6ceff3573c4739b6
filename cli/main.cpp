// corvalin-cli: the settings of stream files or of pasted text, for scripts.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/compare_modes.hpp"
#include "cli/load_source.hpp"
#include "cli/output.hpp"
#include "cli/output_sink.hpp"
#include "cli/paste_input.hpp"
#include "cli/path_quoting.hpp"
#include "cli/progress_line.hpp"
#include "cli/read_in_order.hpp"
#include "cli/reproduce_mode.hpp"
#include "cli/sheet_mode.hpp"
#include "cli/url_reading.hpp"
#include "core/folder_walk.hpp"
#include "core/loaded_settings.hpp"
#include "core/no_settings.hpp"
#include "core/render_explain.hpp"
#include "core/render_settings.hpp"
#include "net/url_name.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

using corvalin::cli::Format;
using corvalin::cli::source_in_message;

// A usage error as command-line tools give one: what is wrong on one line,
// then where to read more.
std::string usage_error(std::string_view what) {
  return "corvalin-cli: " + std::string(what) + "\nTry 'corvalin-cli --help'.\n";
}

// The settings of one source, or with `explain` their explanation.
void write_one(corvalin::cli::ByteSink& out, Format format, bool explain,
               corvalin::LoadedSettings& settings) {
  if (explain) {
    out.write(corvalin::render_explanation(settings, format));
  } else {
    corvalin::render_settings(out, settings, format);
  }
}

// How the files are walked and read: -r, -j, and the progress line.
struct Reading {
  bool recursive = false;
  corvalin::cli::ReadOptions options;
  bool output_on_terminal = false;
};

// The settings of --paste or of each FILE on standard output, the failures of
// files on standard error; the status to exit with.
int print_settings(corvalin::cli::StandardOutput& out, Format format, bool sorted, bool explain,
                   bool source, bool fixed_place, const std::vector<std::string>& files,
                   const Reading& reading) {
  if (files.empty()) {  // --paste
    corvalin::LoadedSettings pasted = corvalin::cli::load_pasted(sorted);
    write_one(out, format, explain, pasted);
    return 0;
  }

  int status = 0;
  bool first_output = true;
  const bool many = files.size() > 1 || reading.recursive;
  corvalin::cli::ProgressLine* progress = reading.options.progress;
  corvalin::FolderWalk walk(files, reading.recursive);
  const auto print_file = [&](corvalin::cli::ReadJob& job) {
    const std::string& path = job.item.path;
    corvalin::LoadedSettings settings;
    if (path == "-") {
      // Standard input is read here, once, as it comes: the pool opens files by name.
      try {
        settings = corvalin::cli::load_standard_input(sorted);
      } catch (const std::bad_alloc&) {
        throw;
      } catch (const std::exception& error) {
        corvalin::cli::report_file_error(out, progress, path, error.what());
        status = 1;
        return;
      }
    } else {
      if (job.item.kind == corvalin::WalkItem::Kind::repeated || corvalin::cli::not_media(job)) {
        return;
      }
      if (job.item.kind == corvalin::WalkItem::Kind::folder_error || !job.settings) {
        const bool folder = job.item.kind == corvalin::WalkItem::Kind::folder_error;
        corvalin::cli::report_file_error(out, progress, path,
                                         folder ? job.item.message : job.error);
        status = 1;
        return;
      }
      settings = corvalin::load_file(std::move(*job.settings), path, sorted);
    }
    if (source) {
      out.write(source_in_message(path) + ": " +
                corvalin::describe_source(settings.source().place) + "\n");
      return;
    }
    if (!settings.has_settings() && !fixed_place) {
      corvalin::cli::report_file_error(out, progress, path,
                                       corvalin::no_settings_message(settings.source().place));
      status = 1;
      return;
    }
    if (many && format != Format::json) {
      out.write((first_output ? "==> " : "\n==> ") + source_in_message(path) + " <==\n");
    }
    first_output = false;
    write_one(out, format, explain, settings);
    if (progress && reading.output_on_terminal) {
      progress->clear();
      out.flush();
    }
  };
  corvalin::cli::read_in_order(walk, reading.options, nullptr, print_file);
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
  std::string format_name = "lines";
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
  // Names only: a format's number is no name of it.
  const CLI::Validator known_format(
      [&format_list](const std::string& name) {
        return corvalin::cli::format_from_name(name)
                   ? std::string()
                   : "'" + name + "' is not one of " + format_list;
      },
      "");
  app.add_option("--format", format_name, format_list + " (default: lines)")
      ->type_name("FMT")
      ->check(known_format);
  app.add_flag("--sort", sorted, "sort the entries case-insensitively");
  CLI::Option* paste_flag =
      app.add_flag("--paste", paste, "read pasted settings text from standard input");
  CLI::Option* source_flag = app.add_flag(
      "--source", source,
      "print where each FILE's settings were found (PATH: PLACE, or PATH: none), not the settings");
  app.add_flag("--fixed-place", fixed_place,
               "for a FILE without settings, print the text at the fixed place (byte 107), "
               "whatever it holds, instead of failing");
  app.add_flag("--explain", explain,
               "name the closest x264/x265 preset and tune and list the parameters changed from "
               "them (--format lines or json)");
  std::string reproduce;
  CLI::Option* reproduce_flag = app.add_flag(
      "--reproduce{encoder}", reproduce,
      "print the options that make the same encode again: encoder (x264/x265, the default), "
      "ffmpeg or handbrake (--format lines or json)");
  CLI::Option* file_option =
      app.add_option("FILE", files, "stream files or http(s) URLs to read")->type_name("");
  paste_flag->excludes(file_option)->excludes(source_flag);
  app.add_flag("--diff", diff,
               "compare two sources, FILE or - for standard input (a stream or pasted text): "
               "what differs, as -KEY=VALUE "
               "and +KEY=VALUE lines (or --format json or excel)");
  app.add_flag("--all", all, "with --diff: also the keys that are the same");
  app.add_flag("--table", table,
               "one row per key across the FILEs, one column per FILE, tab-separated");
  bool recursive = false;
  bool sheet = false;
  bool summary = false;
  bool quiet = false;
  std::vector<std::string> keys_given;
  unsigned jobs = corvalin::cli::default_jobs();
  app.add_flag("-r,--recursive", recursive,
               "walk each FILE that is a folder: its files and subfolders, in byte order of "
               "their names; files that are not media are left out");
  app.add_flag("--sheet", sheet,
               "one row per file: path, encoder, version, preset, tune, changed, rate control, "
               "bit depth, resolution, keyint, bframes, ref, source; TAB-separated (default, "
               "excel), csv or json");
  CLI::Option* keys_option =
      app.add_option("--keys", keys_given, "with --sheet: these settings keys as more columns")
          ->type_name("K1,K2,...")
          ->allow_extra_args(false);
  app.add_flag("--summary", summary,
               "how many files per encoder, preset and tune, and how many were skipped or "
               "failed (alone, or on standard error after a --sheet)");
  app.add_option("-j,--jobs", jobs, "read N files at once (default: " + std::to_string(jobs) + ")")
      ->type_name("N")
      ->check(CLI::Range(1u, 1024u));
  app.add_flag("-q,--quiet", quiet, "no progress line on standard error");
  bool insecure = false;
  double timeout_seconds = 60;
  app.add_flag("-k,--insecure", insecure,
               "read https URLs without checking their server's certificate");
  app.add_option("--timeout", timeout_seconds,
                 "give up a URL that has not been read in this many seconds (default: 60)")
      ->type_name("SECONDS")
      ->check(CLI::Range(0.001, 1e6));
  app.footer(
      "Exit status: 0 on success, 1 when a FILE could not be read or holds no x264 or x265 "
      "settings, 2 on a usage error.\n"
      "With --diff as diff(1): 0 when nothing differs, 1 when something does, 2 on trouble.");
  app.failure_message(
      [](const CLI::App*, const CLI::Error& error) { return usage_error(error.what()); });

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
    (void)app.exit(error, std::cout, std::cerr);
    return 2;
  }
  Format format = *corvalin::cli::format_from_name(format_name);
  const char* usage_problem = nullptr;
  const bool sheet_mode = sheet || summary;
  if (sheet_mode && format == Format::lines) format = Format::excel;
  if (reproduce_flag->count() > 0 &&
      (sheet_mode || recursive || explain || diff || table || source || sorted || fixed_place ||
       (format != Format::lines && format != Format::json))) {
    usage_problem =
        "--reproduce prints lines or json, without other modes, --sort or --fixed-place";
  } else if (reproduce_flag->count() > 0 &&
             corvalin::cli::reproduce_form(reproduce) == std::nullopt) {
    usage_problem = "--reproduce takes encoder, ffmpeg or handbrake";
  } else if (sheet_mode && (diff || table || explain || source || sorted || fixed_place || paste)) {
    usage_problem =
        "--sheet and --summary go without --diff, --table, --explain, --source, "
        "--sort, --fixed-place and --paste";
  } else if (sheet_mode && format != Format::excel && format != Format::csv &&
             format != Format::json) {
    usage_problem = "--sheet prints excel (TAB rows, the default), csv or json";
  } else if (!sheet && keys_option->count() > 0) {
    usage_problem = "--keys goes with --sheet";
  } else if (!sheet_mode && format == Format::csv) {
    usage_problem = "--format csv goes with --sheet";
  } else if (recursive && (paste || diff || table)) {
    usage_problem = "-r walks folders for the settings of each file, --sheet and --summary";
  } else if (sheet_mode && files.empty()) {
    usage_problem = "give a FILE or a folder";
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
    std::cerr << usage_error(usage_problem);
    return 2;
  }
  if (const std::optional<std::string> failure = corvalin::cli::hand_over_urls(argv, files)) {
    const auto url = std::find_if(files.begin(), files.end(), corvalin::net::is_url);
    std::cerr << "corvalin-cli: " << source_in_message(corvalin::net::without_credentials(*url))
              << ": " << *failure << std::endl;
    return diff ? 2 : 1;
  }
  // From here on a URL is named without its user and password, in every
  // output and message; only its requests have them.
  bool any_url = false;
  for (std::string& name : files) {
    if (!corvalin::net::is_url(name)) continue;
    name = corvalin::net::shown_url(name);
    any_url = true;
  }
  corvalin::net::HttpOptions http;
  http.insecure = insecure;
  http.timeout = std::chrono::milliseconds(static_cast<long long>(timeout_seconds * 1000));
  http.connect_timeout = std::min(http.connect_timeout, http.timeout);
  corvalin::cli::set_http_options(http);
  if (insecure && any_url) {
    std::cerr << "corvalin-cli: warning: --insecure: the certificates of https servers are not "
                 "checked"
              << std::endl;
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
      Reading reading;
      reading.recursive = recursive;
      reading.options.jobs = jobs;
#ifdef _WIN32
      reading.output_on_terminal = _isatty(1) != 0;
#else
      reading.output_on_terminal = ::isatty(1) == 1;
#endif
      // A single file has no progress to show: nothing is started for it.
      std::optional<corvalin::cli::ProgressLine> progress;
      if (!quiet && (recursive || files.size() > 1) && corvalin::cli::ProgressLine::wanted()) {
        progress.emplace(files, recursive);
        reading.options.progress = &*progress;
      }
      if (sheet_mode) {
        corvalin::cli::SheetOptions options;
        options.format = format;
        // Split here rather than by CLI11, which would take empty keys away.
        for (const std::string& given : keys_given) {
          for (std::size_t begin = 0; begin <= given.size();) {
            const std::size_t comma = std::min(given.find(',', begin), given.size());
            options.keys.push_back(given.substr(begin, comma - begin));
            begin = comma + 1;
          }
        }
        options.rows = sheet;
        options.summary = summary;
        options.summary_on_terminal = reading.output_on_terminal;
        options.recursive = recursive;
        options.read = reading.options;
        status = corvalin::cli::run_sheet(out, files, options);
      } else {
        status = print_settings(out, format, sorted, explain, source, fixed_place, files, reading);
      }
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
  } catch (const corvalin::cli::NotEnoughMemory& error) {
    // Only a paste holds memory this large; nothing is written before it is read.
    std::cerr << "corvalin-cli: standard input: " << error.what() << std::endl;
    return diff ? 2 : 1;
  } catch (const std::bad_alloc&) {
    std::cerr << "corvalin-cli: not enough memory" << std::endl;
    return diff ? 2 : 1;
  }
}
