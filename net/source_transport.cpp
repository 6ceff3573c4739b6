/*
 * Plays one kind of web server over a byte source: each fetch is logged, shaped by the server kind
 * chosen and added to the bytes sent.
 */
#include "net/source_transport.hpp"

#include <algorithm>

namespace corvalin::net {

// Clips to the source's end, then shrinks to what the read really gave.
std::string SourceTransport::bytes(std::uint64_t offset, std::uint64_t count) {
  if (offset >= source_.size()) return {};
  std::string out(static_cast<std::size_t>(std::min(count, source_.size() - offset)), '\0');
  out.resize(source_.read_at(offset, out.data(), out.size()));
  return out;
}

RangeAnswer SourceTransport::fetch(std::uint64_t offset, std::uint64_t count, std::uint64_t limit) {
  // Logged before the failure test, so failed requests are listed too.
  requests_.push_back({offset, count});
  if (failing_) throw FetchError("HTTP 503 Service Unavailable");
  RangeAnswer answer;
  answer.offset = offset;
  answer.total = source_.size();
  switch (server_) {
    case Server::ranges:
      answer.bytes = bytes(offset, count);
      break;
    case Server::unknown_total:
      answer.bytes = bytes(offset, count);
      answer.total.reset();
      break;
    case Server::more_than_asked:
      answer.bytes = bytes(offset, count * 2 + 100);
      break;
    case Server::earlier_start:
      // Near the start it moves back less: offset 4 answers from 0.
      answer.offset = offset - std::min<std::uint64_t>(offset, 10);
      answer.bytes = bytes(answer.offset, count + 10);
      break;
    case Server::whole:
      answer.offset = 0;
      answer.whole = true;
      answer.bytes = bytes(0, limit);
      // The total is told only if the limit did not cut the resource.
      if (answer.bytes.size() < source_.size()) answer.total.reset();
      break;
    case Server::total_too_large:
      answer.bytes = bytes(offset, count);
      answer.total = source_.size() * 10;
      break;
  }
  sent_ += answer.bytes.size();
  return answer;
}

}  // namespace corvalin::net
