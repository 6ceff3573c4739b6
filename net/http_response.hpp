// One HTTP response as a transport receives it, and what of it a range
// request keeps: the rules every transport shares (libcurl's, WinHTTP's), kept
// apart from them so that they are tested without a network.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/range_source.hpp"

namespace corvalin::net {

// "HTTP 404 Not Found"; "HTTP 404" without a reason phrase (HTTP/2 has none).
[[nodiscard]] std::string status_message(long status, std::string_view reason);

// A message with the credentials of the URL it is about taken out: a
// transfer's error may quote the URL.
[[nodiscard]] std::string without_credentials_in(std::string message, std::string_view credentials);

struct ContentRange {
  std::optional<std::uint64_t> first;  // nullopt for "bytes */TOTAL"
  std::optional<std::uint64_t> total;  // nullopt for ".../*"
};
// A Content-Range value: "bytes 0-99/1234", "bytes */1234", "bytes 0-99/*";
// nullopt for anything else.
[[nodiscard]] std::optional<ContentRange> parse_content_range(std::string_view value);

// What a transport says of an answer whose head is not HTTP's: no status
// line at all, a header line longer than the transport takes, the connection
// closed in the middle of the headers.
inline constexpr std::string_view not_http = "the server's answer is not HTTP";
inline constexpr std::string_view header_line_too_long = "header line too long";
inline constexpr std::string_view headers_cut = "the connection closed before the headers ended";

class HttpResponse {
 public:
  // For a request of `count` bytes from `offset`: a range answer keeps at
  // most count bytes, a whole resource at most limit (RangeTransport::fetch).
  HttpResponse(std::uint64_t offset, std::uint64_t count, std::uint64_t limit);

  // A header line as received, line end included or not. A status line
  // ("HTTP/1.1 206 Partial Content") starts a new response: those of the
  // redirects and of 100 Continue are forgotten.
  void header_line(std::string_view line);
  // Body bytes as they arrive. False once the transfer is to end: all that is
  // kept has come, or the status says the body is not wanted.
  [[nodiscard]] bool take(std::string_view bytes);
  // Whether take() said the transfer is to end: a transport that ends a
  // transfer so reports an error of its own, which is none.
  [[nodiscard]] bool ended_early() const { return ended_early_; }

  // Whether a status line came, and the empty line that ends its headers.
  [[nodiscard]] bool has_status() const { return status_seen_; }
  [[nodiscard]] bool headers_ended() const { return headers_ended_; }

  // Once the connection has closed, what is missing from the answer, said as
  // every transport says it: no status line, headers that did not end, a
  // wanted body shorter than its Content-Length. nullopt for a whole answer,
  // and for a body the transfer itself ended early.
  [[nodiscard]] std::optional<std::string> incomplete() const;

  // The answer, once the transfer has ended without a transport error.
  // Throws FetchError for a status other than 200, 206 and 416, naming it.
  [[nodiscard]] RangeAnswer answer();

 private:
  [[nodiscard]] bool wanted() const { return status_ == 200 || status_ == 206; }

  std::uint64_t offset_;
  std::uint64_t count_;
  std::uint64_t limit_;
  long status_ = 0;
  bool status_seen_ = false;
  bool headers_ended_ = false;
  std::string reason_;
  std::optional<ContentRange> range_;
  std::optional<std::uint64_t> length_;  // Content-Length
  std::uint64_t received_ = 0;           // body bytes, kept or not
  std::string body_;
  bool ended_early_ = false;
};

}  // namespace corvalin::net
