// corvalin-cli that reads URLs itself.
#include "cli/url_reading.hpp"

namespace corvalin::cli {
namespace {

net::HttpOptions& http_options() {
  static net::HttpOptions options;
  return options;
}

}  // namespace

void set_http_options(const net::HttpOptions& options) {
  http_options() = options;
}

std::unique_ptr<ByteSource> open_url(const std::string& url) {
  return net::open_http(url, http_options());
}

std::optional<std::string> hand_over_urls(char**, const std::vector<std::string>&) {
  return std::nullopt;
}

}  // namespace corvalin::cli
