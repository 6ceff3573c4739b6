/*
 * Runs a small web server on one background thread, with replies chosen by the first part of the
 * request path. The constructor opens two loopback listeners on ports the system picks, one that
 * is served and one whose queue is filled and never accepted, and starts the thread last. That
 * thread takes one connection at a time: it reads the head, replies and closes, so a held
 * connection keeps the others waiting. Requests go into a log that the tests' thread empties under
 * a mutex. The waiting loops look at an atomic stop flag every 20 ms, which lets the destructor
 * join the thread before it closes the listeners.
 */
#include "tests/net/local_http_server.hpp"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using Socket = SOCKET;
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
using Socket = int;
#endif

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

namespace corvalin_test {
namespace {

void close_socket(Socket socket) {
#ifdef _WIN32
  ::closesocket(socket);
#else
  ::close(socket);
#endif
}

// Whether the socket has something to read within the time.
bool readable(Socket socket, std::chrono::milliseconds within) {
  // The set and the time are built afresh on each call because select may change both.
  fd_set set;
  FD_ZERO(&set);
  FD_SET(socket, &set);
  timeval wait{};
  // The time is split into seconds and microseconds: 20 ms becomes 0 s and 20000 us.
  wait.tv_sec = static_cast<long>(within.count() / 1000);
  wait.tv_usec = static_cast<long>(within.count() % 1000 * 1000);
  // The first argument is the highest descriptor plus one; Windows ignores it. A connection closed
  // by the other side counts as readable too, and recv then returns 0. A time-out and an error
  // both give false.
  return ::select(static_cast<int>(socket) + 1, &set, nullptr, nullptr, &wait) > 0;
}

// One send may take fewer bytes than offered, so the loop goes on from where it stopped. Slices of
// 64 KB keep the length within an int; 300000 bytes take at least five calls. An empty string
// sends nothing and returns true.
bool send_all(Socket socket, const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const int sent = static_cast<int>(
        ::send(socket, bytes.data() + at,
               static_cast<int>(std::min<std::size_t>(bytes.size() - at, 65536)), 0));
    if (sent <= 0) return false;
    at += static_cast<std::size_t>(sent);
  }
  return true;
}

// The name must be given in lower case, as it is looked up in a lower-cased copy of the head. The
// value is cut from the original, whose case matters for credentials. A missing header gives an
// empty string.
std::string header_value(const std::string& head, const std::string& name) {
  std::string lower = head;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The line break before the name and the colon after it tie the match to a whole header name at
  // the start of a line.
  const std::size_t at = lower.find("\r\n" + name + ":");
  if (at == std::string::npos) return {};
  // The 3 skips the line break and the colon around the name. For "range: bytes=0-9" the search
  // starts at the space and the value at "bytes".
  const std::size_t begin = head.find_first_not_of(' ', at + name.size() + 3);
  return head.substr(begin, head.find("\r\n", begin) - begin);
}

std::string reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 206:
      return "Partial Content";
    case 302:
      return "Found";
    case 401:
      return "Unauthorized";
    case 404:
      return "Not Found";
    case 416:
      return "Range Not Satisfiable";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

// The length is a parameter of its own, not taken from a body, so that /stall/ and /cut/ can
// announce more than they send. Each line in more must bring its own line break; the last one here
// ends the head.
std::string status_line(int status, std::size_t length, const std::string& more = {}) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason(status) +
         "\r\nConnection: close\r\nContent-Length: " + std::to_string(length) + "\r\n" + more +
         "\r\n";
}

}  // namespace

LocalHttpServer::LocalHttpServer(std::map<std::string, std::string> files)
    : files_(std::move(files)) {
#ifdef _WIN32
  WSADATA data;
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup");
#endif
  const Socket listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname reads back below, so several
  // servers can run side by side.
  address.sin_port = 0;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 64) != 0) {
    throw std::runtime_error("the test server cannot listen");
  }
  socklen_t size = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  listener_ = static_cast<std::uintptr_t>(listener);
  // A queue of no connections but the one made here, which no one accepts:
  // Linux drops the handshakes beyond it.
  const Socket full = ::socket(AF_INET, SOCK_STREAM, 0);
  // getsockname has written the first listener's port into address. It is set back to 0, or this
  // bind would ask for a port already taken.
  address.sin_port = 0;
  if (::bind(full, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(full, 0) != 0) {
    throw std::runtime_error("the test server cannot listen");
  }
  size = sizeof address;
  ::getsockname(full, reinterpret_cast<sockaddr*>(&address), &size);
  full_port_ = ntohs(address.sin_port);
  const Socket filler = ::socket(AF_INET, SOCK_STREAM, 0);
  // The connect succeeds although no one accepts, because the system completes the handshake for
  // the queue. The socket stays open until the destructor, so its place remains taken.
  if (::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("the test server cannot fill its queue");
  }
  full_listener_ = static_cast<std::uintptr_t>(full);
  filler_ = static_cast<std::uintptr_t>(filler);
  // Started last, since serve() reads listener_ at once and a constructor that throws must not
  // leave a running thread behind.
  thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  // The order is fixed: the flag ends the thread's loops, the join waits for them, and only then
  // are the sockets closed that the thread was using.
  stopping_ = true;
  thread_.join();
  close_socket(static_cast<Socket>(listener_));
  close_socket(static_cast<Socket>(filler_));
  close_socket(static_cast<Socket>(full_listener_));
#ifdef _WIN32
  ::WSACleanup();
#endif
}

std::string LocalHttpServer::url(const std::string& path, const std::string& credentials) const {
  return "http://" + credentials + "127.0.0.1:" + std::to_string(port_) + path;
}

std::string LocalHttpServer::unanswered_url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(full_port_) + path;
}

std::vector<LocalHttpServer::Request> LocalHttpServer::requests() {
  const std::lock_guard lock(mutex_);
  // Hands the log over and leaves it empty in one step under the lock. A held request is missing
  // here until its hold ends, because it is recorded after that.
  return std::exchange(requests_, {});
}

void LocalHttpServer::serve() {
  const auto listener = static_cast<Socket>(listener_);
  while (!stopping_) {
    // The short wait brings the loop back to the stop flag; a plain accept would block the
    // destructor's join for as long as no client came.
    if (!readable(listener, std::chrono::milliseconds(20))) continue;
    const Socket client = ::accept(listener, nullptr, nullptr);
    answer(static_cast<std::uintptr_t>(client));
    // The one place where a client's socket is closed, whichever way answer() returns. For the
    // broken replies this close is part of what the client sees.
    close_socket(client);
  }
}

void LocalHttpServer::hold(std::uintptr_t handle) {
  // Nothing more until the client gives up, or the test or the server ends it.
  const auto client = static_cast<Socket>(handle);
  stalled_ = true;
  char byte;
  while (!stopping_ && !stalls_end_) {
    // Bytes that the client still sends are read and dropped; a result of 0 or less means that it
    // has gone.
    if (readable(client, std::chrono::milliseconds(20)) && ::recv(client, &byte, 1, 0) <= 0) break;
  }
  stalled_ = false;
}

void LocalHttpServer::answer(std::uintptr_t handle) {
  const auto client = static_cast<Socket>(handle);
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    // A client that sends no whole head is given 5 s, or until the server ends.
    int slices = 250;
    while (!readable(client, std::chrono::milliseconds(20))) {
      // Returning here leaves no entry in the log. The count of 250 waits of 20 ms starts again
      // after each piece that arrives.
      if (stopping_ || --slices == 0) return;
    }
    const int got = static_cast<int>(::recv(client, buffer, sizeof buffer, 0));
    if (got <= 0) return;
    head.append(buffer, static_cast<std::size_t>(got));
  }
  Request request;
  const std::size_t space = head.find(' ');
  // For "GET /files/a HTTP/1.1" the first space is at 3, so the path runs from 4 up to the next
  // space.
  request.path = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
  request.path = request.path.substr(0, request.path.find('?'));
  request.range = header_value(head, "range");
  // "/KIND/REST"
  const std::string& path = request.path;
  // The search starts behind the leading slash. "/files/large.bin" has its slash at 6, which gives
  // the kind "files" and the rest "large.bin". Without a second slash, as in "/to-file", the size
  // stands in and the rest is empty.
  const std::size_t slash = std::min(path.find('/', 1), path.size());
  const std::string kind = path.substr(1, slash - 1);
  const std::string rest = path.substr(std::min(path.size(), slash + 1));
  const auto record = [&](int status, std::size_t sent) {
    request.status = status;
    request.sent = sent;
    const std::lock_guard lock(mutex_);
    requests_.push_back(request);
  };

  if (kind == "status") {
    const int status = std::stoi(rest);
    record(status, 0);
    send_all(client, status_line(status, 0));
    return;
  }
  if (kind == "redirect" || kind == "to-file") {
    std::string location = "file:///etc/passwd";
    if (kind == "redirect") {
      const std::size_t slash = rest.find('/');
      // "4/files/NAME" gives 4 hops and the location "/redirect/3/files/NAME"; at 0 the location
      // is "/files/NAME" itself.
      const int hops = std::stoi(rest.substr(0, slash));
      location = hops > 0 ? "/redirect/" + std::to_string(hops - 1) + rest.substr(slash)
                          : rest.substr(slash);
    }
    record(302, 0);
    send_all(client, status_line(302, 0, "Location: " + location + "\r\n"));
    return;
  }
  // A request with the expected header falls through and is served below like /files/.
  if (kind == "auth" && header_value(head, "authorization") != "Basic dXNlcjpzZWNyZXQ=") {
    record(401, 0);
    send_all(client, status_line(401, 0, "WWW-Authenticate: Basic realm=\"test\"\r\n"));
    return;
  }
  if (kind == "reply") {
    // Answers that are not whole HTTP, each followed by the close.
    const std::map<std::string, std::string> replies = {
        {"not-http", "SSH-2.0-OpenSSH_9.2\r\n" + std::string(100, 'x')},
        {"nothing", ""},
        {"no-reason", "HTTP/1.1 503\r\nConnection: close\r\nContent-Length: 0\r\n\r\n"},
        {"headers-cut", "HTTP/1.1 200 OK\r\nContent-Type: vid"},
    };
    const auto reply = replies.find(rest);
    record(0, 0);
    send_all(client, reply == replies.end() ? status_line(404, 0) : reply->second);
    return;
  }
  // Comes before the file lookup, so the name need not exist. Nothing is sent, and the entry with
  // status 0 is logged once the hold is over.
  if (kind == "silent") {
    hold(handle);
    return record(0, 0);
  }
  const auto file = files_.find(rest);
  if (file == files_.end() || (kind != "files" && kind != "norange" && kind != "more" &&
                               kind != "auth" && kind != "stall" && kind != "cut")) {
    record(404, 0);
    send_all(client, status_line(404, 0));
    return;
  }
  const std::string& bytes = file->second;
  std::size_t first = 0;
  // The last offset is inclusive. For an empty file this wraps round to the largest value, which
  // is why the body below is taken from a test for emptiness and not from the offsets.
  std::size_t last = bytes.size() - 1;
  const bool ranged = request.range.rfind("bytes=", 0) == 0 && kind != "norange";
  if (ranged) {
    const std::string bounds = request.range.substr(6);
    const std::size_t dash = bounds.find('-');
    first = std::stoull(bounds.substr(0, dash));
    // "bytes=299000-299999" gives 299000 and 299999. With nothing after the dash, or for /more/,
    // last stays at the end of the file.
    if (dash + 1 < bounds.size() && kind != "more") last = std::stoull(bounds.substr(dash + 1));
    if (first >= bytes.size()) {
      record(416, 0);
      send_all(
          client,
          status_line(416, 0, "Content-Range: bytes */" + std::to_string(bytes.size()) + "\r\n"));
      return;
    }
    // A range may reach past the end: 0-65642 of a file of 1000 bytes becomes 0-999.
    last = std::min(last, bytes.size() - 1);
  }
  const std::string body = bytes.empty() ? std::string() : bytes.substr(first, last + 1 - first);
  const std::string range_header = "Content-Range: bytes " + std::to_string(first) + "-" +
                                   std::to_string(last) + "/" + std::to_string(bytes.size()) +
                                   "\r\n";
  // The headers announce the whole body for each kind; /stall/ and /cut/ then break that promise.
  send_all(client,
           ranged ? status_line(206, body.size(), range_header) : status_line(200, body.size()));
  if (kind == "stall") {
    hold(handle);
    return record(ranged ? 206 : 200, 0);
  }
  if (kind == "cut") {
    const std::string part = body.substr(0, std::min<std::size_t>(body.size(), 100));
    record(ranged ? 206 : 200, part.size());
    send_all(client, part);
    return;
  }
  // Recorded before the body goes: a client that has its answer finds its
  // request in the log.
  record(ranged ? 206 : 200, body.size());
  send_all(client, body);
}

}  // namespace corvalin_test
