// Test support: a web server on 127.0.0.1 in a thread of the test program,
// for the tests that run where Python does not (Windows programs under Wine)
// and for the window's tests on both backends. One request per connection;
// the paths are those of tests/net/http_test_server.py that the tests use:
//   /files/NAME      NAME with single byte ranges (206, 416 past the end)
//   /norange/NAME    NAME whole with 200, whatever Range says
//   /more/NAME       206 from the asked offset to the end: more than asked
//   /auth/NAME       /files/NAME for user "user", password "secret"; 401 otherwise
//   /stall/NAME      the headers of a 206, then nothing until the client goes
//   /silent/NAME     no answer at all until the client goes (this server's own)
//   /cut/NAME        /files/NAME with only the first 100 bytes of its body
//   /reply/KIND      a broken answer, then the close: not-http (another
//                    protocol's greeting), nothing, no-reason ("HTTP/1.1 503"),
//                    headers-cut (in the middle of a header line)
//   /status/CODE     that status
//   /redirect/N/REST 302 to /redirect/N-1/REST; /redirect/0/REST to /REST
//   /to-file         302 to file:///etc/passwd
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corvalin_test {

class LocalHttpServer {
 public:
  // files: the bytes of each NAME. Listening once constructed.
  explicit LocalHttpServer(std::map<std::string, std::string> files);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // "http://127.0.0.1:PORT" + path, credentials ("user:secret@") in front of the host.
  [[nodiscard]] std::string url(const std::string& path, const std::string& credentials = {}) const;

  // A URL whose connections are never made: the port listens, but its queue
  // is full and no one accepts (on Linux, which then drops the handshakes;
  // Windows refuses them).
  [[nodiscard]] std::string unanswered_url(const std::string& path) const;

  struct Request {
    std::string path;
    std::string range;  // the Range header, empty without one
    int status = 0;
    std::size_t sent = 0;  // body bytes
  };
  // The requests answered since the last call.
  [[nodiscard]] std::vector<Request> requests();
  // Whether a /stall/ or /silent/ request is being held; end_stalls closes every held
  // one and the ones to come.
  [[nodiscard]] bool stalled() const { return stalled_; }
  void end_stalls() { stalls_end_ = true; }

 private:
  void serve();
  void answer(std::uintptr_t handle);
  void hold(std::uintptr_t handle);

  std::map<std::string, std::string> files_;
  std::uintptr_t listener_;
  int port_ = 0;
  std::uintptr_t full_listener_;
  std::uintptr_t filler_;
  int full_port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> stalled_{false};
  std::atomic<bool> stalls_end_{false};
  std::mutex mutex_;
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace corvalin_test
