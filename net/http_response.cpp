/*
 * Gathers one HTTP answer as a transfer delivers it and turns it into a RangeAnswer or an error.
 * Header lines set the status, range and length, from which take() decides how much of the body to
 * keep. Once the transfer is over, incomplete() tells whether the answer was cut short, and
 * answer() moves the body out, so it comes last. When redirects send several heads through one
 * object, the last one counts.
 */
#include "net/http_response.hpp"

#include <algorithm>
#include <charconv>

namespace corvalin::net {
namespace {

// Folds ASCII letters only, whatever the locale. Sizes are compared first, or std::equal could
// read past the end of b.
bool equal_folded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return fold(x) == fold(y);
         });
}

// Strips the line end too, so the blank line that closes a head becomes empty text.
std::string_view trimmed(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// A whole decimal number; nullopt for anything else, an empty text among them.
std::optional<std::uint64_t> number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for 64 bits is refused as well: from_chars reports it as an error.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string status_message(long status, std::string_view reason) {
  if (status <= 0) return "no HTTP status in the answer";
  std::string message = "HTTP " + std::to_string(status);
  if (!reason.empty()) message += " " + std::string(reason);
  return message;
}

std::string without_credentials_in(std::string message, std::string_view credentials) {
  // An empty text is found everywhere and erases nothing, so the loop below would never end.
  if (credentials.empty()) return message;
  for (std::size_t at = message.find(credentials); at != std::string::npos;
       at = message.find(credentials, at)) {
    message.erase(at, credentials.size());
  }
  return message;
}

std::optional<ContentRange> parse_content_range(std::string_view value) {
  value = trimmed(value);
  if (value.size() < 6 || !equal_folded(value.substr(0, 6), "bytes ")) return std::nullopt;
  value = trimmed(value.substr(6));
  const std::size_t slash = value.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view range = value.substr(0, slash);
  const std::string_view total = value.substr(slash + 1);
  ContentRange parsed;
  if (total != "*") {
    parsed.total = number(total);
    if (!parsed.total) return std::nullopt;
  }
  if (range != "*") {
    const std::size_t dash = range.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    parsed.first = number(range.substr(0, dash));
    const std::optional<std::uint64_t> last = number(range.substr(dash + 1));
    if (!parsed.first || !last || *last < *parsed.first) return std::nullopt;
  }
  return parsed;
}

HttpResponse::HttpResponse(std::uint64_t offset, std::uint64_t count, std::uint64_t limit)
    : offset_(offset), count_(count), limit_(std::max(limit, count)) {}

void HttpResponse::header_line(std::string_view line) {
  line = trimmed(line);
  if (line.size() > 5 && equal_folded(line.substr(0, 5), "HTTP/")) {
    // "HTTP/1.1 206 Partial Content", "HTTP/2 206"
    status_ = 0;
    // A new status line starts a new answer: the length, range and body of a redirect must not
    // count towards the one that follows it.
    status_seen_ = true;
    headers_ended_ = false;
    reason_.clear();
    range_.reset();
    length_.reset();
    received_ = 0;
    body_.clear();
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return;
    const std::string_view rest = line.substr(space + 1);
    // A fourth digit, as in "2060", leaves the status at 0.
    if (const auto code = number(rest.substr(0, 3)); code && (rest.size() == 3 || rest[3] == ' ')) {
      status_ = static_cast<long>(*code);
      reason_ = std::string(trimmed(rest.substr(3)));
    }
    return;
  }
  if (line.empty()) {
    // A blank line ends the head only after a status line.
    headers_ended_ = status_seen_;
    return;
  }
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  const std::string_view name = trimmed(line.substr(0, colon));
  if (equal_folded(name, "content-range")) {
    range_ = parse_content_range(line.substr(colon + 1));
  } else if (equal_folded(name, "content-length")) {
    length_ = number(trimmed(line.substr(colon + 1)));
  }
}

bool HttpResponse::take(std::string_view bytes) {
  // Counted before anything is dropped, because incomplete() compares it with the Content-Length.
  received_ += bytes.size();
  if (!wanted()) {
    ended_early_ = true;
    return false;
  }
  const std::uint64_t keep =
      status_ == 206
          ? kept_of_range(range_ && range_->first ? *range_->first : offset_, offset_, count_)
          : limit_;
  // With 100 bytes to keep and 90 held, a piece of 16 adds 10 and ends the transfer; a piece of
  // exactly 10 lets it go on.
  const std::size_t room =
      static_cast<std::size_t>(keep - std::min<std::uint64_t>(keep, body_.size()));
  body_.append(bytes.substr(0, std::min(room, bytes.size())));
  if (bytes.size() > room) {
    ended_early_ = true;
    return false;
  }
  return true;
}

std::optional<std::string> HttpResponse::incomplete() const {
  if (!status_seen_) return std::string(not_http);
  if (!headers_ended_) return std::string(headers_cut);
  // A length of 1000 with 400 received reports 600 remaining. A transfer that take() ended itself
  // is not incomplete.
  if (wanted() && !ended_early_ && length_ && received_ < *length_) {
    // libcurl's words
    return "transfer closed with " + std::to_string(*length_ - received_) +
           " bytes remaining to read";
  }
  return std::nullopt;
}

RangeAnswer HttpResponse::answer() {
  RangeAnswer answer;
  if (status_ == 416) {
    // Range Not Satisfiable: nothing at offset, the total where it is told.
    answer.offset = offset_;
    if (range_) answer.total = range_->total;
    return answer;
  }
  if (!wanted()) throw FetchError(status_message(status_, reason_));
  answer.bytes = std::move(body_);
  if (status_ == 200) {
    answer.whole = true;
    // The size is the total only when the body was not cut off.
    if (!ended_early_) answer.total = answer.bytes.size();
    return answer;
  }
  answer.offset = range_ && range_->first ? *range_->first : offset_;
  if (range_) answer.total = range_->total;
  return answer;
}

}  // namespace corvalin::net
