// URLs where corvalin-cli takes a FILE. The HTTP library costs a process more
// to start than reading a small file takes (bench/startup-bench.sh), so a
// corvalin-cli linked statically for its start-up has none: it hands a run
// with a URL over to its URL reader, corvalin-cli-url, the same program
// linked against libcurl. Which of the two this is, the program's link
// decides: url_reading_http.cpp or url_reading_helper.cpp.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "load/named_source.hpp"
#include "net/http_source.hpp"

namespace corvalin::cli {

// How this program reads URLs with these options: empty when it cannot.
[[nodiscard]] load::UrlReader url_reader(const net::HttpOptions& options);

// In a corvalin-cli that cannot read URLs itself, when one of files is a
// URL: runs the URL reader in this process's place with the same arguments,
// and returns only when that fails, with why. The users and passwords of
// URLs go over a pipe, never on the reader's command line, which every local
// user can read. Otherwise returns nullopt at once.
[[nodiscard]] std::optional<std::string> hand_over_urls(char** argv,
                                                        const std::vector<std::string>& files);

// The arguments this program was started with: in the URL reader started by
// hand_over_urls, with the URLs' credentials back in place (and the pipe
// closed); otherwise argv as it is. A pipe that cannot be read gives nullopt.
[[nodiscard]] std::optional<std::vector<std::string>> arguments(int argc, char** argv);

}  // namespace corvalin::cli
