/*
 * Binds HTTP options into a UrlReader; each call copies them to add its own stop flag.
 */
#include "load/http_reader.hpp"

namespace corvalin::load {

UrlReader http_reader(net::HttpOptions options) {
  return [options](const std::string& url, const std::atomic<bool>* stop) {
    net::HttpOptions with_stop = options;
    with_stop.stop = stop;
    return net::open_http(url, with_stop);
  };
}

}  // namespace corvalin::load
