// corvalin-cli: the settings of stream files or of pasted text, for scripts.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/explain_output.hpp"
#include "cli/output.hpp"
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

// Clipboard text ends at its first byte 0; a paste from a pipe ends there too.
std::string read_paste_from_stdin() {
  std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  return text.substr(0, text.find('\0'));
}

std::string settings_output(Format format, bool sorted, bool explain, const std::string& source,
                            const std::string& settings_text) {
  const corvalin::ParsedSettings parsed = corvalin::parse(settings_text);
  const auto entries = corvalin::pane_entries(parsed.items, sorted);
  if (explain) return corvalin::cli::render_explanation(format, source, settings_text, entries);
  return corvalin::cli::render(format, source, parsed.display, entries);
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
  bool explain = false;
  std::vector<std::string> files;
  app.add_option("--format", format_name, "lines (default), display, text, excel, param or json")
      ->type_name("FMT");
  app.add_flag("--sort", sorted, "sort the entries case-insensitively");
  app.add_flag("--paste", paste, "read pasted settings text from standard input");
  app.add_flag("--source", source,
               "print where each FILE's settings were found (PATH: PLACE), not the settings");
  app.add_flag("--explain", explain,
               "name the closest x264/x265 preset and tune and list the parameters changed from "
               "them (--format lines or json)");
  app.add_option("FILE", files, "stream files to read")->type_name("");
  app.footer("Exit status: 0 on success, 1 when a FILE could not be read, 2 on a usage error.");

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
  } else if (paste == !files.empty()) {
    usage_problem = paste ? "--paste takes no FILE" : "give a FILE or --paste";
  } else if (paste && source) {
    usage_problem = "--source takes a FILE, not --paste";
  } else if (explain && (source || (format != Format::lines && format != Format::json))) {
    usage_problem = "--explain prints lines or json, not with --source";
  }
  if (usage_problem) {
    std::cerr << "corvalin-cli: " << usage_problem << "\n\n" << app.help();
    return 2;
  }

  if (paste) {
    write_bytes(settings_output(*format, sorted, explain, "-",
                                corvalin::re_parse2(read_paste_from_stdin())));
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
      output = settings_output(*format, sorted, explain, path, settings.text);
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
