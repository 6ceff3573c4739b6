// Files on a web server as byte sources: http and https only, the locator's
// reads turned into few range requests (RangeSource) over the platform's HTTP
// library: libcurl, and WinHTTP on Windows.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "core/byte_source.hpp"
#include "net/range_source.hpp"

namespace corvalin::net {

struct HttpOptions {
  // TLS certificates and host names go unchecked (curl's --insecure).
  bool insecure = false;
  // For each connection to be made; and for all the requests of one source
  // together, so that a server that stalls ends the read in this time.
  std::chrono::milliseconds connect_timeout{10'000};
  std::chrono::milliseconds timeout{60'000};
  // Set from another thread, ends the transfer within some 20 ms, at every
  // step (connecting, waiting for the headers, for each block of the body):
  // the read throws FetchError(stopped_transfer). Outlives every read.
  const std::atomic<bool>* stop = nullptr;
};

// The message of a transfer given up because its stop flag was set.
inline constexpr const char* stopped_transfer = "stopped";

// Redirects followed at most, each to http or https only.
inline constexpr int max_redirects = 5;

// Opens url, an http:// or https:// URL with its credentials if it has any
// (which no message repeats), with its first request; throws
// FetchError when that fails. Proxies come from the environment as curl
// takes them (http_proxy, https_proxy, all_proxy, no_proxy). The source's
// reads throw FetchError too.
[[nodiscard]] std::unique_ptr<ByteSource> open_http(const std::string& url,
                                                    const HttpOptions& options = {});

}  // namespace corvalin::net
