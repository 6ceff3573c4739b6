// corvalin-cli: the settings of stream files or of pasted text, for scripts.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/modes.hpp"
#include "cli/options.hpp"
#include "cli/output_sink.hpp"
#include "cli/url_reading.hpp"
#include "cli/usage_rules.hpp"
#include "load/named_source.hpp"
#include "load/paste_input.hpp"
#include "net/url_name.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "cli/console_win32.hpp"
#endif

namespace {

// A usage error as command-line tools give one: what is wrong on one line,
// then where to read more.
std::string usage_error(std::string_view what) {
  return "corvalin-cli: " + std::string(what) + "\nTry 'corvalin-cli --help'.\n";
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): CLI11 throws there only on a mistake in the options
int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::ios::sync_with_stdio(false);
#ifdef _WIN32
  // After the line above, which gives std::cerr a buffer of its own.
  corvalin::cli::send_standard_error_as_text();
#endif
  corvalin::cli::StandardOutput::keep_descriptor_taken();
  corvalin::cli::StandardOutput out;

  const std::optional<std::vector<std::string>> given = corvalin::cli::arguments(argc, argv);
  if (!given) {
    std::cerr << "corvalin-cli: cannot read the URLs handed over" << std::endl;
    return 2;
  }
  std::vector<char*> arguments;
  for (const std::string& argument : *given)
    arguments.push_back(const_cast<char*>(argument.c_str()));

  CLI::App app{
      "Shows the encoder settings that x264 and x265 write into their streams, one parameter "
      "per line.",
      "corvalin-cli"};
  corvalin::cli::Options options;
  corvalin::cli::declare_options(app, options);
  app.failure_message(
      [](const CLI::App*, const CLI::Error& error) { return usage_error(error.what()); });
  try {
    app.parse(static_cast<int>(arguments.size()), arguments.data());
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
  corvalin::cli::resolve(app, options);
  if (const char* problem = corvalin::cli::usage_problem(options)) {
    std::cerr << usage_error(problem);
    return 2;
  }
  const bool diff = options.diff;
  if (const std::optional<std::string> failure =
          corvalin::cli::hand_over_urls(argv, options.files)) {
    const auto url =
        std::find_if(options.files.begin(), options.files.end(),
                     [](const std::string& name) { return corvalin::net::is_url(name); });
    std::cerr << "corvalin-cli: "
              << corvalin::load::source_in_message(corvalin::net::without_credentials(*url)) << ": "
              << *failure << std::endl;
    return diff ? 2 : 1;
  }

  try {
    const int status = corvalin::cli::run_mode(out, options);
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
  } catch (const corvalin::load::NotEnoughMemory& error) {
    // Only a paste holds memory this large; nothing is written before it is read.
    std::cerr << "corvalin-cli: standard input: " << error.what() << std::endl;
    return diff ? 2 : 1;
  } catch (const std::bad_alloc&) {
    std::cerr << "corvalin-cli: not enough memory" << std::endl;
    return diff ? 2 : 1;
  }
}
