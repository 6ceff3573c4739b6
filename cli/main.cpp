// corvalin-cli: the settings of stream files or of pasted text, for scripts.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/compare_modes.hpp"
#include "cli/output.hpp"
#include "cli/paste_input.hpp"
#include "core/io_error.hpp"
#include "core/pane_entries.hpp"
#include "core/parse.hpp"
#include "core/re_parse2.hpp"
#include "core/settings_source.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using corvalin::cli::Format;

void write_bytes(const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

std::string settings_output(Format format, bool sorted, const std::string& source,
                            const std::string& settings_text) {
  const corvalin::ParsedSettings parsed = corvalin::parse(settings_text);
  const auto entries = corvalin::pane_entries(parsed.items, sorted);
  return corvalin::cli::render(format, source, parsed.display, entries);
}

const char* compare_usage_problem(bool diff, bool table, bool paste, bool source, bool sorted,
                                  bool all, Format format, const std::vector<std::string>& files) {
  if (diff && table) return "--diff and --table go alone";
  if (paste || source || sorted) return "--diff and --table take no --paste, --source or --sort";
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

  CLI::App app{
      "Shows the encoder settings that x264 and x265 write into their streams, one parameter "
      "per line.",
      "corvalin-cli"};
  std::string format_name = "lines";
  bool sorted = false;
  bool paste = false;
  bool source = false;
  bool diff = false;
  bool all = false;
  bool table = false;
  std::vector<std::string> files;
  app.add_option("--format", format_name, "lines (default), display, text, excel, param or json")
      ->type_name("FMT");
  app.add_flag("--sort", sorted, "sort the entries case-insensitively");
  app.add_flag("--paste", paste, "read pasted settings text from standard input");
  app.add_flag("--source", source,
               "print where each FILE's settings were found (PATH: PLACE), not the settings");
  app.add_flag("--diff", diff,
               "compare two sources, FILE or - for pasted text: what differs, as -KEY=VALUE "
               "and +KEY=VALUE lines (or --format json or excel)");
  app.add_flag("--all", all, "with --diff: also the keys that are the same");
  app.add_flag("--table", table,
               "one row per key across the FILEs, one column per FILE, tab-separated");
  app.add_option("FILE", files, "stream files to read")->type_name("");
  app.footer(
      "Exit status: 0 on success, 1 when a FILE could not be read, 2 on a usage error.\n"
      "With --diff as diff(1): 0 when nothing differs, 1 when something does, 2 on trouble.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& error) {
    std::cerr << "corvalin-cli: " << error.what() << "\n\n" << app.help();
    return 2;
  }
  const auto format = corvalin::cli::format_from_name(format_name);
  const char* usage_problem = nullptr;
  if (!format) {
    usage_problem = "unknown format";
  } else if (diff || table) {
    usage_problem = compare_usage_problem(diff, table, paste, source, sorted, all, *format, files);
  } else if (all) {
    usage_problem = "--all goes with --diff";
  } else if (paste == !files.empty()) {
    usage_problem = paste ? "--paste takes no FILE" : "give a FILE or --paste";
  } else if (paste && source) {
    usage_problem = "--source takes a FILE, not --paste";
  }
  if (usage_problem) {
    std::cerr << "corvalin-cli: " << usage_problem << "\n\n" << app.help();
    return 2;
  }

  if (diff) return corvalin::cli::run_diff(files[0], files[1], *format, all);
  if (table) return corvalin::cli::run_table(files);
  if (paste) {
    write_bytes(settings_output(*format, sorted, "-",
                                corvalin::re_parse2(corvalin::cli::read_paste_from_stdin())));
    return 0;
  }

  int status = 0;
  bool first_output = true;
  for (const std::string& path : files) {
    std::string output;
    try {
      const corvalin::FileSettings settings = corvalin::read_settings(path);
      if (source) {
        write_bytes(path + ": " + corvalin::describe_source(settings.source) + "\n");
        continue;
      }
      output = settings_output(*format, sorted, path, settings.text);
    } catch (const std::exception& error) {
      std::fflush(stdout);
      std::cerr << "corvalin-cli: " << path << ": " << error.what() << std::endl;
      status = 1;
      continue;
    }
    if (files.size() > 1 && format != Format::json) {
      write_bytes((first_output ? "==> " : "\n==> ") + path + " <==\n");
    }
    first_output = false;
    write_bytes(output);
  }
  return status;
}
