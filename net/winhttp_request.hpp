// One WinHTTP request on a session opened with WINHTTP_FLAG_ASYNC, whose
// every step (connect and send, the wait for the headers, each block of the
// body) can be given up at once. Internal to the WinHTTP transport.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <functional>
#include <string>
#include <string_view>

namespace corvalin::net {

class WinHttpRequest {
 public:
  // While a step waits, check is called every 20 ms; it throws to give the
  // step up (a stop flag set, a deadline passed), and the step throws that.
  // Throws FetchError when WinHTTP cannot make the request.
  WinHttpRequest(HINTERNET connection, const wchar_t* target, DWORD flags,
                 std::function<void()> check);
  // Closes the request, which ends whatever step is under way, and returns
  // at once.
  ~WinHttpRequest();
  WinHttpRequest(const WinHttpRequest&) = delete;
  WinHttpRequest& operator=(const WinHttpRequest&) = delete;

  // For WinHttpSetOption and WinHttpQueryHeaders, which do not wait.
  [[nodiscard]] HINTERNET get() const { return handle_; }

  // Sends the request with its extra headers and waits for the answer's
  // headers. Throws FetchError for a failure of either.
  void send(const std::wstring& headers);
  // The next block of the body, empty at the end; valid until the next
  // read. Throws FetchError when the transfer fails.
  [[nodiscard]] std::string_view read();

  struct Completion;

 private:
  // Waits for the step just started to complete; throws as it failed.
  void await();
  // The same, giving the step's WinHTTP error (0 for none) in place of throwing.
  [[nodiscard]] DWORD wait();

  // Shared with WinHTTP's callback, which frees it when the request is gone.
  Completion* completion_;
  HINTERNET handle_ = nullptr;
  std::function<void()> check_;
};

// What the transport says where WinHTTP refuses the first line of an answer.
inline constexpr std::string_view no_status_line =
    "the server sent no status line that WinHTTP reads";

// What a failing WinHTTP call means, in the words libcurl uses where it has
// the same failure.
[[nodiscard]] std::string winhttp_error_message(DWORD error);

}  // namespace corvalin::net
