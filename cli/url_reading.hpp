// URLs where corvalin-cli takes a FILE. The HTTP library costs a process more
// to start than reading a small file takes (bench/startup-bench.sh), so a
// corvalin-cli linked statically for its start-up has none: it hands a run
// with a URL over to its URL reader, corvalin-cli-url, the same program
// linked against libcurl. Which of the two this is, the program's link
// decides: url_reading_http.cpp or url_reading_helper.cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/byte_source.hpp"
#include "net/http_source.hpp"

namespace corvalin::cli {

// How the URLs of this run are read (--insecure, --timeout); set before any is.
void set_http_options(const net::HttpOptions& options);

// The byte source of an http:// or https:// URL (net::is_url), as shown
// (net::shown_url); throws net::FetchError.
[[nodiscard]] std::unique_ptr<ByteSource> open_url(const std::string& url);

// In a corvalin-cli that cannot read URLs itself, when one of files is a
// URL: runs the URL reader in this process's place with the same arguments,
// and returns only when that fails, with why. Otherwise returns nullopt at
// once.
[[nodiscard]] std::optional<std::string> hand_over_urls(char** argv,
                                                        const std::vector<std::string>& files);

}  // namespace corvalin::cli
