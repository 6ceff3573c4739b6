// WinHTTP's synchronous calls cannot be given up: a server that accepts the
// connection and then sends nothing holds WinHttpReceiveResponse or
// WinHttpReadData until the receive time-out, and closing the handle from
// another thread does not end the call under Wine. On an asynchronous
// session each call returns at once and its completion comes to a callback
// on WinHTTP's own thread, which sets an event this thread waits on in
// slices of 20 ms, looking at the stop flag in between.
//
// Giving up closes the handle and returns without waiting for WinHTTP to
// let go of the request. Windows cancels what is under way at the close and
// says the handle is closing straight after; Wine's WinHTTP (8.0) cancels
// nothing: its thread stays in the socket's receive until the time-out and
// says the handle is closing only then. So the callback's context, with the
// buffers WinHTTP may still write to, has two holders, this request and
// WinHTTP, and the last to let go frees it: on either system the reader is
// free at once and nothing is freed under WinHTTP's feet.
#include "net/winhttp_request.hpp"

#include <atomic>
#include <string>
#include <utility>

#include "net/range_source.hpp"

namespace corvalin::net {

struct WinHttpRequest::Completion {
  Completion() : done(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  ~Completion() {
    if (done) ::CloseHandle(done);
  }
  Completion(const Completion&) = delete;
  Completion& operator=(const Completion&) = delete;

  // The request object and WinHTTP, until it says the handle is closing.
  std::atomic<int> holders{2};
  HANDLE done;  // a step completed: status, error and bytes say how
  DWORD status = 0;
  DWORD error = 0;
  DWORD bytes = 0;
  // What WinHTTP reads the extra headers from and writes the body to.
  std::wstring headers;
  std::string buffer;
};

namespace {

using Completion = WinHttpRequest::Completion;

[[noreturn]] void fail(DWORD error = ::GetLastError()) {
  throw FetchError(winhttp_error_message(error));
}

void release(Completion* completion) {
  if (completion->holders.fetch_sub(1) == 1) delete completion;
}

void CALLBACK on_status(HINTERNET, DWORD_PTR context, DWORD status, void* information,
                        DWORD length) {
  auto* completion = reinterpret_cast<Completion*>(context);
  if (!completion) return;
  switch (status) {
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:  // the last call for the handle
      release(completion);
      return;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
      completion->error = static_cast<const WINHTTP_ASYNC_RESULT*>(information)->dwError;
      break;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
      completion->bytes = length;
      break;
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
      break;
    default:
      return;
  }
  completion->status = status;
  ::SetEvent(completion->done);
}

}  // namespace

WinHttpRequest::WinHttpRequest(HINTERNET connection, const wchar_t* target, DWORD flags,
                               std::function<void()> check)
    : completion_(new Completion), check_(std::move(check)) {
  if (completion_->done) {
    handle_ = ::WinHttpOpenRequest(connection, L"GET", target, nullptr, WINHTTP_NO_REFERER,
                                   WINHTTP_DEFAULT_ACCEPT_TYPES, flags);
  }
  auto context = reinterpret_cast<DWORD_PTR>(completion_);
  const bool ready =
      handle_ &&
      ::WinHttpSetOption(handle_, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context) &&
      ::WinHttpSetStatusCallback(
          handle_, on_status, WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES,
          0) != WINHTTP_INVALID_STATUS_CALLBACK;
  if (!ready) {
    const DWORD error = ::GetLastError();
    if (handle_) ::WinHttpCloseHandle(handle_);
    // No callback will come: WinHTTP holds nothing.
    delete completion_;
    fail(error);
  }
}

WinHttpRequest::~WinHttpRequest() {
  ::WinHttpCloseHandle(handle_);
  release(completion_);
}

void WinHttpRequest::send(const std::wstring& headers) {
  completion_->headers = headers;
  if (!::WinHttpSendRequest(
          handle_, completion_->headers.c_str(), static_cast<DWORD>(completion_->headers.size()),
          WINHTTP_NO_REQUEST_DATA, 0, 0, reinterpret_cast<DWORD_PTR>(completion_))) {
    fail();
  }
  await();
  if (!::WinHttpReceiveResponse(handle_, nullptr)) fail();
  // WinHTTP keeps no byte of an answer whose first line it refuses, so what
  // was there (nothing, another protocol, a status line it does not take:
  // Wine's wants a reason phrase) cannot be told apart.
  if (const DWORD error = wait(); error == ERROR_WINHTTP_INVALID_SERVER_RESPONSE) {
    throw FetchError(std::string(no_status_line));
  } else if (error != 0) {
    fail(error);
  }
}

std::string_view WinHttpRequest::read() {
  std::string& buffer = completion_->buffer;
  buffer.resize(std::size_t{64} * 1024);
  if (!::WinHttpReadData(handle_, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr)) {
    fail();
  }
  await();
  return std::string_view(buffer.data(), completion_->bytes);
}

void WinHttpRequest::await() {
  if (const DWORD error = wait()) fail(error);
}

DWORD WinHttpRequest::wait() {
  while (::WaitForSingleObject(completion_->done, 20) == WAIT_TIMEOUT) check_();
  return completion_->status == WINHTTP_CALLBACK_STATUS_REQUEST_ERROR ? completion_->error : 0;
}

std::string winhttp_error_message(DWORD error) {
  switch (error) {
    case ERROR_WINHTTP_TIMEOUT:
    case 10060:  // WSAETIMEDOUT: what Wine's WinHTTP gives for the same
      return "Operation timed out";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      return "Could not resolve host";
    case ERROR_WINHTTP_CANNOT_CONNECT:
    case 10061:  // WSAECONNREFUSED
      return "Failed to connect to the server";
    case ERROR_WINHTTP_CONNECTION_ERROR:
      return "Connection reset or closed";
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
      return "SSL certificate problem: the server's certificate is not trusted";
    case ERROR_WINHTTP_INVALID_URL:
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
      return "URL rejected: malformed URL";
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
      return "Weird server reply";
    case ERROR_WINHTTP_HEADER_SIZE_OVERFLOW:  // past 64 KB of headers; Wine has no limit
      return "the server's headers are longer than WinHTTP takes";
    default:
      return "WinHTTP error " + std::to_string(error);
  }
}

}  // namespace corvalin::net
