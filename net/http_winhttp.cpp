// The HTTP transport on WinHTTP, which every Windows from XP SP1 on has: the
// cross build needs no HTTP library of its own (there is no libcurl for
// mingw-w64 in Debian, and a static one would bring its TLS library along),
// and TLS, its certificates and the proxy are the system's. WinHTTP's own
// redirects are turned off: this transport follows them itself, so that
// they stay within http and https and 5 hops, and the user and password go
// to the URL's own host only, as with libcurl.
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "core/utf16.hpp"
#include "corvalin/build_info.hpp"
#include "net/http_response.hpp"
#include "net/http_transport.hpp"
#include "net/url_name.hpp"
#include "net/winhttp_request.hpp"

namespace corvalin::net {
namespace {

using Clock = std::chrono::steady_clock;

// Sole owner of one WinHTTP handle. Copying is deleted because two owners would close the same
// handle twice.
class Handle {
 public:
  explicit Handle(HINTERNET handle = nullptr) : handle_(handle) {}
  ~Handle() {
    if (handle_) ::WinHttpCloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  [[nodiscard]] HINTERNET get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HINTERNET handle_;
};

// The default argument is evaluated at each call, so a bare fail() reports the last error as it
// stands there; another API call in between could replace it.
[[noreturn]] void fail(DWORD error = ::GetLastError()) {
  throw FetchError(winhttp_error_message(error));
}

// Packs three bytes into 24 bits and writes them as four 6-bit digits. Bytes past the end count as
// 0 and their digits become '=': "a:b" gives "YTpi", "a" alone gives "YQ==".
std::string base64(std::string_view bytes) {
  static constexpr char digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const auto byte = [&](std::size_t at) {
      return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0u;
    };
    const unsigned group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    out += digits[group >> 18 & 63];
    out += digits[group >> 12 & 63];
    out += i + 1 < bytes.size() ? digits[group >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? digits[group & 63] : '=';
  }
  return out;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns "%40" into 4 * 16 + 0 = 64, '@'. An escape that is cut short or has a non-hex digit stays
// as written, and '+' is not turned into a space.
std::string percent_decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
        hex_value(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
      i += 2;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

// Credentials stay as the URL spells them until the Authorization header is built. An IPv6 host
// keeps its brackets.
struct Url {
  std::string scheme;  // "http" or "https", in small letters
  std::string host;
  INTERNET_PORT port = 0;
  std::string target;  // path and query
  std::string credentials;
};

std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// An http or https URL taken apart; throws for anything else.
Url parse(const std::string& url) {
  const std::size_t colon = url.find("://");
  Url parts;
  // Without "://" colon is npos and this takes the whole string, which the next test refuses.
  parts.scheme = lower(url.substr(0, colon));
  if (colon == std::string::npos || (parts.scheme != "http" && parts.scheme != "https")) {
    throw FetchError("URL rejected: malformed URL");
  }
  parts.credentials = std::string(credentials_of(url));
  // The authority is read from the URL without credentials, so a ':' in a password is not taken
  // for the port's. colon was found in url but indexes shown, which relies on the scheme in front
  // being left unchanged.
  const std::string shown = without_credentials(url);
  const std::size_t begin = colon + 3;
  const std::size_t end = std::min(shown.find_first_of("/?#", begin), shown.size());
  std::string authority = shown.substr(begin, end - begin);
  parts.target = shown.substr(end, shown.find('#', end) - end);
  if (parts.target.empty() || parts.target[0] != '/') parts.target.insert(0, "/");
  parts.port = parts.scheme == "https" ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
  // In "[::1]" the last colon belongs to the address, which the ']' after it shows; in
  // "[::1]:8080" it starts the port.
  const std::size_t port_at = authority.rfind(':');
  if (port_at != std::string::npos && authority.find(']', port_at) == std::string::npos) {
    const std::string digits = authority.substr(port_at + 1);
    unsigned port = 0;
    // The parse must consume all the digits, so "80x" is refused instead of being read as 80.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (error != std::errc() || end != digits.data() + digits.size() || port > 65535) {
      throw FetchError("URL rejected: Port number was not a decimal number between 0 and 65535");
    }
    if (!digits.empty()) parts.port = static_cast<INTERNET_PORT>(port);
    authority.resize(port_at);
  }
  parts.host = authority;
  if (parts.host.empty()) throw FetchError("URL rejected: no host");
  return parts;
}

// Where a Location header leads from url.
std::string resolve(const Url& from, const std::string& location) {
  if (location.find("://") != std::string::npos) return location;
  const std::string origin = from.scheme + "://" + from.host + ":" + std::to_string(from.port);
  // Has to come before the test for a single '/', which "//host/path" would also pass.
  if (location.rfind("//", 0) == 0) return from.scheme + ":" + location;
  if (!location.empty() && location[0] == '/') return origin + location;
  // The query is cut first so that a '/' inside it is not taken for the last one of the path: from
  // "/a/b?x=/c", the location "d" leads to "/a/d".
  const std::string path = from.target.substr(0, from.target.find('?'));
  return origin + path.substr(0, path.rfind('/') + 1) + location;
}

// Asks twice: the first call has no buffer and is expected to fail, giving the size needed; the
// second fetches the text. An absent header comes back as an empty string.
std::wstring header_text(HINTERNET request, DWORD query) {
  DWORD size = 0;
  ::WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                        &size, WINHTTP_NO_HEADER_INDEX);
  if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return {};
  // WinHTTP counts in bytes, the string in wchar_t, hence the divisions. After the second call
  // size leaves out the terminating null.
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  if (!::WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                             WINHTTP_NO_HEADER_INDEX)) {
    return {};
  }
  text.resize(size / sizeof(wchar_t));
  return text;
}

// One session and one deadline serve all fetches. fetch() walks the redirects and exchange() makes
// a single request per hop; left_ms() is the shared check that throws when the transfer has to
// stop.
class WinHttpTransport final : public RangeTransport {
 public:
  // The URL is parsed before the session is opened, so a malformed one throws first. The deadline
  // starts here, so time spent between reads counts against it too.
  WinHttpTransport(const std::string& url, const HttpOptions& options)
      : url_(url),
        given_(parse(url)),
        options_(options),
        deadline_(Clock::now() + options.timeout) {
    const std::wstring agent = corvalin::to_wide(std::string("Corvalin/") + build_info::version);
    session_ = std::make_unique<Handle>(
        ::WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                      WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC));
    if (!*session_) fail();
  }

  RangeAnswer fetch(std::uint64_t offset, std::uint64_t count, std::uint64_t limit) override {
    std::string url = url_;
    // Each hop gets a fresh HttpResponse, and exchange() leaves location empty when the answer is
    // final. Statuses that are errors are then thrown by answer().
    for (int hops = 0;; ++hops) {
      const Url parts = parse(url);
      HttpResponse response(offset, count, limit);
      std::string location;
      exchange(parts, offset, count, response, location);
      if (location.empty()) {
        RangeAnswer answer = response.answer();
        // Later requests go straight to where the redirects led, but not
        // with credentials, which stay with the host they were given for.
        if (hops > 0 && given_.credentials.empty()) url_ = url;
        return answer;
      }
      url = resolve(parts, location);
      // Checked here rather than left to parse() on the next pass, which would call the URL
      // malformed instead of naming the refused scheme. The scheme is server text, so the message
      // takes at most 16 characters of it.
      const std::string scheme = lower(url.substr(0, url.find(':')));
      if (scheme != "http" && scheme != "https") {
        throw FetchError("redirect to " + scheme.substr(0, 16) +
                         ": refused: only http and https are read");
      }
      // hops counts the redirects already followed: with a maximum of 5, the redirect met at hops
      // == 5 is the sixth and throws.
      if (hops + 1 > max_redirects) {
        throw FetchError("Maximum (" + std::to_string(max_redirects) + ") redirects followed");
      }
    }
  }

 private:
  // Gives the time left, at least 1 ms, or throws. The stop flag is tested first, so a stopped
  // transfer is reported as such even past the deadline. Less than a whole millisecond truncates
  // to 0 and counts as timed out; WinHttpSetTimeouts would take 0 as no limit at all.
  [[nodiscard]] int left_ms() const {
    if (options_.stop && options_.stop->load()) throw FetchError(stopped_transfer);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    if (left <= 0) throw FetchError("Operation timed out");
    return static_cast<int>(std::min<long long>(left, 0x7fffffff));
  }

  // One request: the answer into response, or a redirect's target into location.
  void exchange(const Url& parts, std::uint64_t offset, std::uint64_t count, HttpResponse& response,
                std::string& location) {
    const int left = left_ms();
    // This limit goes to name resolution and to connecting, and never exceeds the time left: with
    // 3 s left and a 10 s connect time-out, both get 3 s.
    const int connect =
        static_cast<int>(std::min<long long>(left, options_.connect_timeout.count()));
    ::WinHttpSetTimeouts(session_->get(), connect, connect, left, left);
    // Declared before the request so that it is closed after it.
    const Handle connection(
        ::WinHttpConnect(session_->get(), corvalin::to_wide(parts.host).c_str(), parts.port, 0));
    if (!connection) fail();
    const bool secure = parts.scheme == "https";
    // The request is handed left_ms() as its check, so a set stop flag or a passed deadline throws
    // from wherever it is called.
    WinHttpRequest request(connection.get(), corvalin::to_wide(parts.target).c_str(),
                           secure ? WINHTTP_FLAG_SECURE : 0, [this] { (void)left_ms(); });
    DWORD no_redirects = WINHTTP_DISABLE_REDIRECTS;
    ::WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &no_redirects,
                       sizeof no_redirects);
    // Set on this request before it is sent, since the certificate is checked while sending.
    if (secure && options_.insecure) {
      DWORD ignore = SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_DATE_INVALID |
                     SECURITY_FLAG_IGNORE_CERT_CN_INVALID | SECURITY_FLAG_IGNORE_CERT_WRONG_USAGE;
      ::WinHttpSetOption(request.get(), WINHTTP_OPTION_SECURITY_FLAGS, &ignore, sizeof ignore);
    }
    // Both ends of a Range are inclusive: 50 bytes from 100 are "bytes=100-149". count must be at
    // least 1, or the subtraction would wrap at offset 0.
    std::string headers = "Range: bytes=" + std::to_string(offset) + "-" +
                          std::to_string(offset + count - 1) + "\r\n";
    // Compares with the URL first given, not the current hop's, and ignores credentials a redirect
    // brings itself. The port counts as well: a redirect from port 80 to 443 of the same host goes
    // without the header.
    if (!given_.credentials.empty() && lower(parts.host) == lower(given_.host) &&
        parts.port == given_.port) {
      headers += "Authorization: Basic " + base64(percent_decoded(given_.credentials)) + "\r\n";
    }
    request.send(corvalin::to_wide(headers));
    const std::string raw =
        corvalin::from_wide(header_text(request.get(), WINHTTP_QUERY_RAW_HEADERS_CRLF));
    // Feeds the lines without their CRLF. The blank line at the end arrives as an empty view,
    // which is how the response learns that the headers ended.
    for (std::size_t at = 0; at < raw.size();) {
      const std::size_t end = std::min(raw.find("\r\n", at), raw.size());
      response.header_line(std::string_view(raw).substr(at, end - at));
      at = end + 2;
    }
    // Stays 0 if the query fails, which skips the redirect branch.
    DWORD status = 0;
    DWORD size = sizeof status;
    ::WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                          WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    if (status >= 300 && status < 400) {
      // A redirect's body is not read. A 3xx without a Location, or with headers cut off, goes on
      // as an ordinary answer, with location cleared because fetch() would follow it.
      location = corvalin::from_wide(header_text(request.get(), WINHTTP_QUERY_LOCATION));
      if (!location.empty() && response.headers_ended()) return;
      location.clear();
    }
    // An empty block is the end of the body. The check after each block ends a transfer whose
    // server keeps sending slowly past the deadline.
    while (true) {
      const std::string_view block = request.read();
      if (block.empty() || !response.take(block)) break;
      (void)left_ms();
    }
    // WinHTTP takes headers the connection cut off for whole (Wine leaves
    // the empty line that ends them out of the raw headers), and a body that
    // ends early for its end.
    if (const auto missing = response.incomplete()) throw FetchError(*missing);
  }

  // Where the next fetch starts; it moves to the redirects' target, while given_ stays fixed to
  // decide who gets the credentials.
  std::string url_;
  Url given_;
  HttpOptions options_;
  Clock::time_point deadline_;
  std::unique_ptr<Handle> session_;
};

}  // namespace

std::unique_ptr<RangeTransport> http_transport(const std::string& url, const HttpOptions& options) {
  return std::make_unique<WinHttpTransport>(url, options);
}

}  // namespace corvalin::net
