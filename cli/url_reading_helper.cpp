// corvalin-cli without an HTTP library: a run with a URL is the URL reader's.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cli/url_hand_over.hpp"
#include "cli/url_reading.hpp"
#include "net/url_name.hpp"

namespace corvalin::cli {

load::UrlReader url_reader(const net::HttpOptions&) {
  // hand_over_urls has run before any source is opened.
  return {};
}

std::optional<std::string> hand_over_urls(char** argv, const std::vector<std::string>& files) {
  if (std::none_of(files.begin(), files.end(),
                   [](const std::string& name) { return net::is_url(name); })) {
    return std::nullopt;
  }
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "cannot find the URL reader: " + error.message();

  std::vector<std::string> given;
  for (char** argument = argv; *argument; ++argument) given.emplace_back(*argument);
  const HandedOver handed = without_credentials(given);
  std::vector<char*> arguments;
  for (const std::string& argument : handed.arguments) {
    arguments.push_back(const_cast<char*>(argument.c_str()));
  }
  arguments.push_back(nullptr);
  if (!handed.records.empty()) {
    // The pipe holds the records whole before the reader starts: they are
    // far below a pipe's buffer, so the write never waits for a reader.
    int ends[2];
    if (::pipe(ends) != 0)
      return "cannot hand the URLs over: " + std::generic_category().message(errno);
    const bool fits = handed.records.size() <= 4096;
    const bool written = fits && ::write(ends[1], handed.records.data(), handed.records.size()) ==
                                     static_cast<ssize_t>(handed.records.size());
    ::close(ends[1]);
    if (!written) {
      ::close(ends[0]);
      return fits
                 ? "cannot hand the URLs over: " + std::generic_category().message(errno)
                 : std::string("cannot hand the URLs over: their users and passwords are too long");
    }
    // The read end is the one descriptor the reader inherits from this step.
    // NOLINTNEXTLINE(concurrency-mt-unsafe): before any thread starts, as the exec needs it
    ::setenv(credentials_pipe_variable, std::to_string(ends[0]).c_str(), 1);
  }
  // Beside this program in a build folder; in its libexec folder once installed.
  const std::array<std::filesystem::path, 2> places{
      self.parent_path() / "corvalin-cli-url",
      self.parent_path() / CORVALIN_URL_READER_FROM_BIN / "corvalin-cli-url"};
  int failure = ENOENT;
  for (const std::filesystem::path& place : places) {
    ::execv(place.c_str(), arguments.data());
    if (errno != ENOENT) failure = errno;
  }
  return "cannot run the URL reader corvalin-cli-url: " + std::generic_category().message(failure);
}

std::optional<std::vector<std::string>> arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace corvalin::cli
