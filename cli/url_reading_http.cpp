// corvalin-cli that reads URLs itself.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "cli/url_hand_over.hpp"
#include "cli/url_reading.hpp"
#include "load/http_reader.hpp"

namespace corvalin::cli {

load::UrlReader url_reader(const net::HttpOptions& options) {
  return load::http_reader(options);
}

std::optional<std::string> hand_over_urls(char**, const std::vector<std::string>&) {
  return std::nullopt;
}

std::optional<std::vector<std::string>> arguments(int argc, char** argv) {
  std::vector<std::string> given(argv, argv + argc);
  // The environment is read and changed here only, before any thread starts.
  const char* pipe = std::getenv(credentials_pipe_variable);  // NOLINT(concurrency-mt-unsafe)
  if (!pipe) return given;
  const int fd = static_cast<int>(std::strtol(pipe, nullptr, 10));
  // Neither the variable nor the pipe goes on to anything this process starts.
  ::unsetenv(credentials_pipe_variable);  // NOLINT(concurrency-mt-unsafe): as above
  // Standard input, output and error are never the pipe.
  if (fd <= 2) return std::nullopt;
  std::string records;
  char buffer[4096];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    records.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return with_credentials_back(std::move(given), records);
}

}  // namespace corvalin::cli
