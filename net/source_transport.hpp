// A RangeTransport that serves a byte source from memory as a web server of
// each kind would answer it: the tests and the fuzz target read RangeSource
// through it without a network.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/byte_source.hpp"
#include "net/range_source.hpp"

namespace corvalin::net {

class SourceTransport final : public RangeTransport {
 public:
  enum class Server {
    ranges,           // answers each range, with the total
    unknown_total,    // answers each range, total "*"
    more_than_asked,  // sends twice the range asked and more
    earlier_start,    // answers from up to 10 bytes in front of the offset asked
    whole,            // ignores ranges: the resource from its start, cut at the limit
    total_too_large,  // claims ten times the source's size as the total
  };
  struct Request {
    std::uint64_t offset = 0;
    std::uint64_t count = 0;
    friend bool operator==(const Request&, const Request&) = default;
  };

  // The source must outlive the transport.
  SourceTransport(ByteSource& source, Server server) : source_(source), server_(server) {}

  [[nodiscard]] RangeAnswer fetch(std::uint64_t offset, std::uint64_t count,
                                  std::uint64_t limit) override;

  // Every request from the first, and the bytes all answers held.
  [[nodiscard]] const std::vector<Request>& requests() const { return requests_; }
  [[nodiscard]] std::uint64_t bytes_sent() const { return sent_; }
  // Every later request fails, as a server that went away.
  void fail_from_now_on() { failing_ = true; }

 private:
  [[nodiscard]] std::string bytes(std::uint64_t offset, std::uint64_t count);

  ByteSource& source_;
  Server server_;
  std::vector<Request> requests_;
  std::uint64_t sent_ = 0;
  bool failing_ = false;
};

}  // namespace corvalin::net
