// A resource on a web server read as a byte source: the locator's many small
// reads turned into few range requests. The requests themselves go through a
// RangeTransport (libcurl, WinHTTP, or bytes in memory in the tests and the
// fuzz target), so these rules are the same on every platform and run without
// a network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/byte_source.hpp"

namespace corvalin::net {

// A request that failed: the HTTP status ("HTTP 404 Not Found") or the
// transfer's error ("Connection refused"), never the URL's credentials.
class FetchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What one request brought back.
struct RangeAnswer {
  // Where bytes begin in the resource: the start of the range the server
  // answered, 0 when it sent the whole resource in place of a range.
  std::uint64_t offset = 0;
  std::string bytes;
  // The resource's size where the answer tells it: the total of a range's
  // Content-Range, the length of a whole resource received to its end.
  std::optional<std::uint64_t> total;
  // The server ignored the range and sent the resource from its start.
  bool whole = false;
};

// How many bytes of a range answer that begins at answer_offset to keep for a
// request of count bytes from offset: up to the end of the range asked, from
// wherever the answer begins
// (a server may answer a range that starts earlier); none from an answer
// that begins later.
[[nodiscard]] std::uint64_t kept_of_range(std::uint64_t answer_offset, std::uint64_t offset,
                                          std::uint64_t count);

class RangeTransport {
 public:
  virtual ~RangeTransport() = default;
  // Asks for `count` bytes from offset. Keeps of a range answer what
  // kept_of_range says, and at most `limit` (>= count) bytes of a whole
  // resource sent in its place, and ends the transfer there: a server that
  // sends more than asked costs no more. A range beyond the end answers no bytes. A failure
  // (an HTTP error status, a transfer error or time-out) throws FetchError.
  [[nodiscard]] virtual RangeAnswer fetch(std::uint64_t offset, std::uint64_t count,
                                          std::uint64_t limit) = 0;
};

struct RangePolicy {
  // The first request, made on opening: the size comes with it.
  std::size_t first_fetch = 0;
  // A read that finds nothing in the cache fetches at least this much from
  // its offset on, so that the next reads nearby cost no request.
  std::size_t read_ahead = 0;
  // The most bytes all requests together may bring, however large the
  // resource: the locator's budget for files.
  std::uint64_t budget = locate_read_budget;
  // The most requests; beyond them the source answers from its cache only.
  int max_requests = 32;
};

// How a URL is read: the locator's first read in the first request (the
// size comes with it), 64 KiB read ahead of a read the cache cannot answer (an
// MP4's index at its end is read box header by box header), within the file
// read budget.
[[nodiscard]] RangePolicy url_range_policy();

// Every byte fetched stays in memory (at most the budget), so no range is
// fetched twice. A server that ignores ranges is read once, up to the
// budget, and its source is what that read gave, as for a file whose size
// the system gives as 0.
class RangeSource final : public ByteSource {
 public:
  // Makes the first request; throws FetchError as the transport does.
  RangeSource(RangeTransport& transport, const RangePolicy& policy);

  [[nodiscard]] std::uint64_t size() const override { return size_; }
  // Bytes not in the cache are fetched; a failing request throws FetchError.
  // Once the budget or the request count is spent, fewer bytes come back, as
  // at the end.
  [[nodiscard]] std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override;

  [[nodiscard]] int requests() const { return requests_; }
  [[nodiscard]] std::uint64_t bytes_fetched() const { return fetched_; }

 private:
  // Asks for [offset, offset + count) and keeps what falls in
  // [offset, end): the gap it was asked to fill.
  void fill(std::uint64_t offset, std::uint64_t count, std::uint64_t end);
  // The cached segment that holds offset; nullptr when none does.
  [[nodiscard]] const std::string* cached(std::uint64_t offset, std::uint64_t& start) const;

  RangeTransport& transport_;
  RangePolicy policy_;
  std::uint64_t size_ = 0;
  std::uint64_t fetched_ = 0;
  int requests_ = 0;
  // Whether the whole resource, as far as it will ever be read, is cached.
  bool complete_ = false;
  // Disjoint segments of the resource by their offset.
  std::map<std::uint64_t, std::string> segments_;
};

}  // namespace corvalin::net
