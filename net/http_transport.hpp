// The platform's HTTP library behind RangeTransport. Internal to net/.
#pragma once

#include <memory>
#include <string>

#include "net/http_source.hpp"
#include "net/range_source.hpp"

namespace corvalin::net {

// Requests for url (credentials included) as options say: http and https
// only, max_redirects, the connect time-out per connection and the overall
// time-out from this call on for all requests together. Makes no request yet.
[[nodiscard]] std::unique_ptr<RangeTransport> http_transport(const std::string& url,
                                                             const HttpOptions& options);

}  // namespace corvalin::net
