// URLs read through the platform's HTTP library (net::open_http): what a
// program that reads URLs itself gives LoadOptions::read_url.
#pragma once

#include "load/named_source.hpp"
#include "net/http_source.hpp"

namespace corvalin::load {

// Each URL opened with these options and the load's stop flag.
[[nodiscard]] UrlReader http_reader(net::HttpOptions options = {});

}  // namespace corvalin::load
