// corvalin-cli without an HTTP library: a run with a URL is the URL reader's.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cli/url_reading.hpp"
#include "net/url_name.hpp"

namespace corvalin::cli {

void set_http_options(const net::HttpOptions&) {}

std::unique_ptr<ByteSource> open_url(const std::string&) {
  // hand_over_urls has run before any source is opened.
  throw net::FetchError("this corvalin-cli reads no URLs");
}

std::optional<std::string> hand_over_urls(char** argv, const std::vector<std::string>& files) {
  if (std::none_of(files.begin(), files.end(),
                   [](const std::string& name) { return net::is_url(name); })) {
    return std::nullopt;
  }
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "cannot find the URL reader: " + error.message();
  // Beside this program in a build folder; in its libexec folder once installed.
  const std::array<std::filesystem::path, 2> places{
      self.parent_path() / "corvalin-cli-url",
      self.parent_path() / CORVALIN_URL_READER_FROM_BIN / "corvalin-cli-url"};
  int failure = ENOENT;
  for (const std::filesystem::path& place : places) {
    ::execv(place.c_str(), argv);
    if (errno != ENOENT) failure = errno;
  }
  return "cannot run the URL reader corvalin-cli-url: " + std::generic_category().message(failure);
}

}  // namespace corvalin::cli
