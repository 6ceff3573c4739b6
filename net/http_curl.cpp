// The HTTP transport on libcurl: one easy handle per source, so that its
// requests share a connection.
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string_view>

#include "corvalin/build_info.hpp"
#include "net/http_response.hpp"
#include "net/http_transport.hpp"
#include "net/url_name.hpp"

namespace corvalin::net {
namespace {

using Clock = std::chrono::steady_clock;

// Once per process, before any handle; a function-local static is made once
// also when several threads open URLs at the same moment.
void initialise_curl() {
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (initialised != CURLE_OK) throw FetchError(curl_easy_strerror(initialised));
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* response) {
  static_cast<HttpResponse*>(response)->header_line(std::string_view(data, size * count));
  return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* response) {
  // Fewer than given ends the transfer.
  return static_cast<HttpResponse*>(response)->take(std::string_view(data, size * count))
             ? size * count
             : 0;
}

// Asked by libcurl several times a second during a transfer; non-zero ends it.
int on_progress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

class CurlTransport final : public RangeTransport {
 public:
  CurlTransport(const std::string& url, const HttpOptions& options)
      : url_(url),
        credentials_(credentials_of(url)),
        deadline_(Clock::now() + options.timeout),
        stop_(options.stop),
        easy_(curl_easy_init()) {
    if (!easy_) throw FetchError("the HTTP library could not start");
    const std::string agent = std::string("Corvalin/") + build_info::version;
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_);
    // No signals for time-outs: sources are read on several threads at once.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500  // 7.85: the protocols by name
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS,
                     static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, static_cast<long>(max_redirects));
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::max<long long>(1, options.connect_timeout.count())));
    const long verify = options.insecure ? 0L : 1L;
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, verify);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, options.insecure ? 0L : 2L);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, on_body);
    if (stop_) {
      curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, on_progress);
      curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(stop_));
      curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    }
  }
  ~CurlTransport() override {
    curl_easy_cleanup(easy_);
  }
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  RangeAnswer fetch(std::uint64_t offset, std::uint64_t count, std::uint64_t limit) override {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    if (stopped()) throw FetchError(stopped_transfer);
    if (left <= 0) throw FetchError("timed out");
    HttpResponse response(offset, count, limit);
    const std::string range = std::to_string(offset) + "-" + std::to_string(offset + count - 1);
    curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy_, CURLOPT_RANGE, range.c_str());
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, &response);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &response);
    error_[0] = '\0';
    const CURLcode code = perform();
    if (code == CURLE_ABORTED_BY_CALLBACK || stopped()) throw FetchError(stopped_transfer);
    // What libcurl says of an answer whose head is broken names its own
    // limits ("Out of memory") or a redirect: said as what the server did.
    if (code == CURLE_UNSUPPORTED_PROTOCOL && !response.has_status()) {
      throw FetchError(std::string(not_http));
    }
    if (code == CURLE_OUT_OF_MEMORY && response.has_status() && !response.headers_ended()) {
      throw FetchError(std::string(header_line_too_long));
    }
    const bool ended = code == CURLE_OK || (code == CURLE_WRITE_ERROR && response.ended_early());
    // A body cut short is said from the answer, as WinHTTP's transport says it.
    if (const auto missing =
            ended || code == CURLE_PARTIAL_FILE ? response.incomplete() : std::nullopt) {
      throw FetchError(*missing);
    }
    if (!ended) throw FetchError(failure(code));
    RangeAnswer answer = response.answer();
    follow_redirects_once();
    return answer;
  }

 private:
  [[nodiscard]] bool stopped() const {
    return stop_ && stop_->load();
  }

  // With a stop flag, the transfer waits on its sockets 20 ms at a time and
  // looks at the flag in between: while nothing arrives (a server that
  // stalls) libcurl asks the progress function only every 200 ms or so, too
  // seldom for a window that closes. The multi handle lives as long as the
  // transport, so that its later ranges reuse the connection.
  CURLcode perform() {
    if (!stop_) return curl_easy_perform(easy_);
    if (!multi_) multi_.reset(curl_multi_init());
    if (!multi_ || curl_multi_add_handle(multi_.get(), easy_) != CURLM_OK) {
      return CURLE_OUT_OF_MEMORY;
    }
    CURLcode code = CURLE_OK;
    int running = 1;
    for (;;) {
      if (stopped()) {
        code = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
      if (curl_multi_perform(multi_.get(), &running) != CURLM_OK) {
        code = CURLE_OUT_OF_MEMORY;
        break;
      }
      if (running == 0) {
        int queued = 0;
        while (const CURLMsg* message = curl_multi_info_read(multi_.get(), &queued)) {
          if (message->msg == CURLMSG_DONE) code = message->data.result;
        }
        break;
      }
      curl_multi_poll(multi_.get(), nullptr, 0, 20, nullptr);
    }
    curl_multi_remove_handle(multi_.get(), easy_);
    return code;
  }

  // The URL given is http or https: a protocol refused is a redirect's,
  // whose target libcurl gives as the effective URL.
  std::string failure(CURLcode code) {
    char* location = nullptr;
    if (code == CURLE_UNSUPPORTED_PROTOCOL &&
        curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &location) == CURLE_OK && location) {
      const std::string_view target(location);
      const std::size_t colon = target.find(':');
      if (colon < 16) {  // none (npos) is past 16 too
        return "redirect to " + std::string(target.substr(0, colon + 1)) +
               " refused: only http and https are read";
      }
    }
    const std::string detail = error_[0] != '\0' ? error_ : curl_easy_strerror(code);
    return without_credentials_in(detail, credentials_);
  }

  // Later requests go straight to where the redirects led. Not for a URL with
  // credentials: those stay with the host they were given for.
  void follow_redirects_once() {
    long redirects = 0;
    curl_easy_getinfo(easy_, CURLINFO_REDIRECT_COUNT, &redirects);
    char* effective = nullptr;
    if (redirects > 0 && credentials_.empty() &&
        curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) {
      url_ = effective;
    }
  }

  std::string url_;
  std::string credentials_;
  Clock::time_point deadline_;
  const std::atomic<bool>* stop_;
  CURL* easy_;
  struct MultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
  };
  std::unique_ptr<CURLM, MultiCleanup> multi_;
  char error_[CURL_ERROR_SIZE] = {};
};

}  // namespace

std::unique_ptr<RangeTransport> http_transport(const std::string& url, const HttpOptions& options) {
  initialise_curl();
  return std::make_unique<CurlTransport>(url, options);
}

}  // namespace corvalin::net
