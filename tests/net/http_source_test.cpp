// The HTTP byte source over the platform's HTTP library (libcurl; WinHTTP on
// Windows, under Wine) against a web server in this program on 127.0.0.1.
#include "net/http_source.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>

#include "core/settings_source.hpp"
#include "net/url_name.hpp"
#include "tests/net/local_http_server.hpp"

namespace corvalin::net {
namespace {

using corvalin_test::LocalHttpServer;

// The binary mode keeps the bytes as stored on Windows too. A file that cannot be opened gives an
// empty string, not an error.
std::string fixture(const std::string& name) {
  std::ifstream file(std::string(CORVALIN_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// 300 KB whose every byte tells its offset, with a fixture's stream at its start.
std::string large() {
  std::string bytes = fixture("x264-medium.264");
  // The pattern repeats after 251 bytes, so data shifted by a power-of-two block does not match:
  // 4096 % 251 is 80. The byte at offset 299000 is 59 where the fill covers it.
  for (std::size_t i = bytes.size(); i < 300000; ++i) bytes.push_back(static_cast<char>(i % 251));
  return bytes;
}

// GoogleTest builds this fixture anew for each test, so a test starts with its own server, its own
// port and an empty request log.
class HttpSource : public ::testing::Test {
 protected:
  LocalHttpServer server{{{"x264-medium.264", fixture("x264-medium.264")},
                          {"x265-default.mkv", fixture("x265-default.mkv")},
                          {"x264-medium.mp4", fixture("x264-medium.mp4")},
                          {"large.bin", large()},
                          {"small.bin", std::string(1000, 'x')}}};

  // The string is cut to the count that read_at returns, so a short read shows as a shorter string
  // and a read that finds nothing as "".
  std::string read(ByteSource& source, std::uint64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    bytes.resize(source.read_at(offset, bytes.data(), count));
    return bytes;
  }

  // The message of the FetchError that opening (and reading) url throws.
  std::string failure(const std::string& url, const HttpOptions& options = {}) {
    // Opening and reading stand in one try block because a bad answer may surface at either step.
    // Exceptions of other types pass through and fail the test.
    try {
      const auto source = open_http(url, options);
      (void)read(*source, 0, 10);
    } catch (const FetchError& error) {
      return error.what();
    }
    // No expected message in these tests equals this text, so a transfer that wrongly succeeds
    // shows up as a mismatch.
    return "(no failure)";
  }
};

TEST_F(HttpSource, FindsTheSettingsAsInTheFileInOneRequest) {
  for (const char* name : {"x264-medium.264", "x265-default.mkv", "x264-medium.mp4"}) {
    SCOPED_TRACE(name);
    const auto source = open_http(server.url(std::string("/files/") + name));
    const FileSettings remote = read_settings(*source);
    const std::string bytes = fixture(name);
    MemorySource file(bytes);
    EXPECT_EQ(remote.text, read_settings(file).text);
    // Two empty texts would also be equal; this makes sure that settings were really found.
    EXPECT_TRUE(remote.has_settings());
    // requests() empties the log, so the count of one covers this row's opening and reading and
    // nothing from the row before.
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // Both ends of an HTTP range count, so this asks for 65643 bytes. The server cuts the range at
    // the file's end and still answers 206.
    EXPECT_EQ(requests[0].range, "bytes=0-65642");
    EXPECT_EQ(requests[0].status, 206);
  }
}

TEST_F(HttpSource, AsksForRangesAndReadsAhead) {
  const std::string bytes = large();
  const auto source = open_http(server.url("/files/large.bin"));
  EXPECT_EQ(source->size(), bytes.size());
  // These 16 bytes cost a request for the 1000 bytes up to the end of the file, the second in the
  // log below.
  EXPECT_EQ(read(*source, 299000, 16), bytes.substr(299000, 16));
  // Of the 600 bytes asked for, 500 exist. They were read ahead by the request before, and the
  // next read lies within what the opening fetched, so neither adds a request.
  EXPECT_EQ(read(*source, 299500, 600), bytes.substr(299500));
  EXPECT_EQ(read(*source, 100, 50), bytes.substr(100, 50));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].range, "bytes=299000-299999");
  EXPECT_EQ(requests[1].status, 206);
  EXPECT_EQ(read(*source, 300000, 10), "");
}

TEST_F(HttpSource, CutsServersThatSendMoreThanAsked) {
  const std::string bytes = large();
  const struct {
    const char* name;
    const char* path;
    std::uint64_t size;
    int status;
  } cases[] = {
      {"no ranges: the whole file, read once", "/norange/large.bin", bytes.size(), 200},
      {"a range to the end", "/more/large.bin", bytes.size(), 206},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const auto source = open_http(server.url(row.path));
    EXPECT_EQ(source->size(), row.size);
    EXPECT_EQ(read(*source, 0, 100), bytes.substr(0, 100));
    // The offset lies far beyond the 65643 bytes that an opening asks for, so this checks the
    // bytes the server sent unasked, or a later request for them.
    EXPECT_EQ(read(*source, 200000, 100), bytes.substr(200000, 100));
    const auto requests = server.requests();
    // Just the first answer's status is fixed; how many requests the two reads take is left open.
    ASSERT_GE(requests.size(), 1u);
    EXPECT_EQ(requests[0].status, row.status);
  }
}

TEST_F(HttpSource, FollowsRedirectsWithinFiveHopsToHttpOnly) {
  // The server counts down from 4 to 0 and then points to the file: /redirect/4, 3, 2, 1 and 0
  // make five redirects, the most that is followed. Starting from 5 makes six and fails.
  const auto source = open_http(server.url("/redirect/4/files/x264-medium.264"));
  // The length is given because the literal starts with a zero byte; without it the string would
  // end there and be empty.
  EXPECT_EQ(read(*source, 0, 4), std::string("\0\0\0\1", 4));
  EXPECT_EQ(failure(server.url("/redirect/5/files/x264-medium.264")),
            "Maximum (5) redirects followed");
  EXPECT_EQ(failure(server.url("/to-file")),
            "redirect to file: refused: only http and https are read");
}

TEST_F(HttpSource, NamesTheStatusOfAFailure) {
  // The message joins the code and the reason phrase of the status line, so these texts must agree
  // with reason() in the local server.
  EXPECT_EQ(failure(server.url("/status/404")), "HTTP 404 Not Found");
  EXPECT_EQ(failure(server.url("/status/500")), "HTTP 500 Internal Server Error");
  EXPECT_EQ(failure(server.url("/files/missing.264")), "HTTP 404 Not Found");
}

// The same broken server gets the same message from libcurl's transport and
// WinHTTP's, except where WinHTTP keeps nothing of what came.
TEST_F(HttpSource, NamesAnAnswerThatIsNotWholeHttp) {
#ifdef _WIN32
  const std::string refused = "the server sent no status line that WinHTTP reads";
  const std::string nothing = refused;
  const std::string no_reason = refused;  // Wine's WinHTTP wants a reason phrase
#else
  const std::string refused = "the server's answer is not HTTP";
  const std::string nothing = "Empty reply from server";
  const std::string no_reason = "HTTP 503";
#endif
  // The last row's numbers come from the server: small.bin has 1000 bytes, the headers announce
  // all of them, and /cut/ closes after 100, which leaves 900.
  const struct {
    const char* name;
    const char* path;
    std::string message;
  } cases[] = {
      {"another protocol", "/reply/not-http", refused},
      {"closed without an answer", "/reply/nothing", nothing},
      {"a status line without a reason phrase", "/reply/no-reason", no_reason},
      {"closed in the middle of the headers", "/reply/headers-cut",
       "the connection closed before the headers ended"},
      {"a body shorter than its Content-Length", "/cut/small.bin",
       "transfer closed with 900 bytes remaining to read"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(failure(server.url(row.path)), row.message);
  }
}

TEST_F(HttpSource, SendsTheCredentialsOnlyInTheRequest) {
  const auto source = open_http(server.url("/auth/x264-medium.264", "user:secret@"));
  EXPECT_EQ(source->size(), fixture("x264-medium.264").size());
  // The whole message is compared, so a user name or password showing up in it would fail the
  // test.
  const std::string wrong = failure(server.url("/auth/x264-medium.mp4", "user:nope@"));
  EXPECT_EQ(wrong, "HTTP 401 Unauthorized");
}

// Two URLs that differ only in their users: each request has its own.
TEST_F(HttpSource, KeepsTheCredentialsOfEachUrlApart) {
  const std::string right = server.url("/auth/x264-medium.264", "user:secret@");
  const std::string wrong = server.url("/auth/x264-medium.264", "other:nope@");
  // The order matters: the refused user comes first, then the accepted one, then the refused one
  // again. Credentials or a login kept from the success in the middle would let the last two
  // requests through.
  EXPECT_EQ(failure(wrong), "HTTP 401 Unauthorized");
  EXPECT_EQ(open_http(right)->size(), fixture("x264-medium.264").size());
  EXPECT_EQ(failure(wrong), "HTTP 401 Unauthorized");
  EXPECT_EQ(failure(server.url("/auth/x264-medium.264")), "HTTP 401 Unauthorized");
}

// At whatever step a transfer waits for the server, setting its flag ends it
// at once, and frees the reader long before the time-out would.
TEST_F(HttpSource, EndsATransferWhenItsStopFlagIsSet) {
  const struct {
    const char* name;
    std::string path;  // empty: a server that takes no connection
  } cases[] = {
      {"connecting", ""},
      {"waiting for the headers", "/silent/x264-medium.264"},
      {"waiting for the body", "/stall/x264-medium.264"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Its own server: the one before may still hold the last row's request.
    LocalHttpServer holding{{{"x264-medium.264", fixture("x264-medium.264")}}};
    // An empty path selects the port whose queue is full, so that the transfer is still connecting
    // when the flag is set.
    const std::string url =
        row.path.empty() ? holding.unanswered_url("/files/x264-medium.264") : holding.url(row.path);
    // The options hold a pointer to this flag, so it has to outlive the transfer. The thread below
    // is declared after all it refers to, and its destructor joins before those objects go.
    std::atomic<bool> stop{false};
    HttpOptions options;
    // Far beyond the stop: a transfer that ignored the flag would end in "timed out".
    options.connect_timeout = std::chrono::seconds(20);
    options.timeout = std::chrono::seconds(20);
    options.stop = &stop;
    std::chrono::steady_clock::time_point stopped;
    std::jthread stopper([&] {
      // Once the request is held; a connection is given 100 ms.
      const auto given_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // The flag is set once the server reports that it holds the request, which puts the transfer
      // in the step the row names. The 5 s limit keeps a request that never arrives from hanging
      // the test.
      while (!row.path.empty() && !holding.stalled() &&
             std::chrono::steady_clock::now() < given_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      stopped = std::chrono::steady_clock::now();
      stop = true;
    });
    // This blocks the test's thread until the other thread sets the flag.
    EXPECT_EQ(failure(url, options), stopped_transfer);
    // The join comes before stopped is read: the other thread writes that plain variable, and the
    // join orders the two accesses.
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(5));
  }
  // A flag that is already set when the source is opened gives the same message as one set
  // halfway.
  std::atomic<bool> stop{true};
  HttpOptions stopped_before;
  stopped_before.stop = &stop;
  EXPECT_EQ(failure(server.url("/files/x264-medium.264"), stopped_before), stopped_transfer);
}

TEST_F(HttpSource, GivesUpAStalledServerInItsTime) {
  const struct {
    const char* name;
    const char* scheme;
    const char* path;
  } cases[] = {
      {"no TLS handshake", "https", "/silent/x264-medium.264"},
      {"no headers", "http", "/silent/x264-medium.264"},
      {"headers, then no body", "http", "/stall/x264-medium.264"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // A server of its own for each row, since one that still holds a request serves no other
    // connection.
    LocalHttpServer holding{{{"x264-medium.264", fixture("x264-medium.264")}}};
    HttpOptions options;
    // Far less than the 5 s that the server waits for a request head, so in the TLS row it is the
    // client that gives up first.
    options.timeout = std::chrono::milliseconds(300);
    const std::string url = row.scheme + holding.url(row.path).substr(4);
    const std::string message = failure(url, options);
    // libcurl says "SSL connection timeout" of a handshake.
    EXPECT_TRUE(message.find("timed out") != std::string::npos ||
                message.find("timeout") != std::string::npos)
        << message;
  }
}

}  // namespace
}  // namespace corvalin::net
