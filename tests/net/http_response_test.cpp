/*
 * Feeds HTTP answers to HttpResponse by hand, with no connection, and checks what it keeps and
 * reports. A response is made with an offset, a count and a limit, then gets its header lines,
 * then body pieces until take() returns false. After that answer() gives the bytes with their
 * place in the resource or throws FetchError, while incomplete() tells whether the answer broke
 * off. The parsing of Content-Range and the removal of credentials are checked on their own.
 */
#include "net/http_response.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace corvalin::net {
namespace {

TEST(HttpResponse, ReadsContentRange) {
  const struct {
    const char* name;
    const char* value;
    bool valid;
    std::optional<std::uint64_t> first;
    std::optional<std::uint64_t> total;
  } cases[] = {
      {"range and total", "bytes 0-99/1234", true, 0, 1234},
      {"spaces and capitals", "  Bytes 100-199/200\r\n", true, 100, 200},
      {"total unknown", "bytes 5-9/*", true, 5, std::nullopt},
      {"unsatisfied", "bytes */1234", true, std::nullopt, 1234},
      {"beyond 4 GiB", "bytes 5000000000-5000000099/9000000000", true, 5000000000, 9000000000},
      {"end before start", "bytes 9-5/10", false, {}, {}},
      {"other unit", "items 0-9/10", false, {}, {}},
      {"no slash", "bytes 0-9", false, {}, {}},
      {"signs", "bytes -1-9/10", false, {}, {}},
      {"too large", "bytes 0-9/99999999999999999999", false, {}, {}},
      {"empty", "", false, {}, {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::optional<ContentRange> parsed = parse_content_range(row.value);
    ASSERT_EQ(parsed.has_value(), row.valid);
    // A refused value has no fields to compare. The assertion above has already made sure that the
    // row expected this.
    if (!parsed) continue;
    EXPECT_EQ(parsed->first, row.first);
    EXPECT_EQ(parsed->total, row.total);
  }
}

// Headers, then body pieces; the answer, or what answer() throws.
struct Exchange {
  HttpResponse response;
  // False once take() has refused a piece; some of that piece may still have been kept.
  bool all_taken = true;

  // Headers go in before the body, since they decide how much of it is wanted. The first refused
  // piece ends the loop as it would end a transfer, so the pieces after it are never offered.
  Exchange(std::uint64_t offset, std::uint64_t count, std::uint64_t limit,
           std::initializer_list<const char*> headers, std::initializer_list<std::string> body)
      : response(offset, count, limit) {
    for (const char* line : headers) response.header_line(line);
    for (const std::string& piece : body) {
      if (!response.take(piece)) {
        all_taken = false;
        break;
      }
    }
  }
};

TEST(HttpResponse, KeepsWhatWasAskedAndEndsTheTransferThere) {
  Exchange range(100, 10, 1000,
                 {"HTTP/1.1 206 Partial Content\r\n", "Content-Range: bytes 100-109/500\r\n"},
                 {"01234", "56789"});
  EXPECT_TRUE(range.all_taken);
  RangeAnswer answer = range.response.answer();
  EXPECT_EQ(answer.offset, 100u);
  EXPECT_EQ(answer.bytes, "0123456789");
  EXPECT_EQ(answer.total, 500u);
  EXPECT_FALSE(answer.whole);

  // More than asked: cut, and the transfer ends.
  Exchange more(100, 4, 1000, {"HTTP/1.1 206 Partial Content", "content-range: bytes 100-499/500"},
                {"01", "2345", "6789"});
  // "01" leaves room for two of the four bytes, so "23" is kept from the second piece and take()
  // returns false. "6789" is never offered.
  EXPECT_FALSE(more.all_taken);
  EXPECT_TRUE(more.response.ended_early());
  EXPECT_EQ(more.response.answer().bytes, "0123");

  // A range that begins earlier than asked: up to the end of the one asked.
  Exchange earlier(100, 4, 1000,
                   {"HTTP/1.1 206 Partial Content", "Content-Range: bytes 98-199/500"},
                   {"ab0123", "xyz"});
  EXPECT_FALSE(earlier.all_taken);
  answer = earlier.response.answer();
  // The offset is where the bytes begin, not the one asked for. The range wanted ends before byte
  // 104, six bytes after 98, and the byte asked for, 100, stands at index 2 of the answer.
  EXPECT_EQ(answer.offset, 98u);
  EXPECT_EQ(answer.bytes, "ab0123");

  // The whole resource in place of a range: up to the limit.
  Exchange whole(0, 4, 6, {"HTTP/1.1 200 OK", "Content-Length: 10"}, {"0123", "456789"});
  // With status 200 the limit of 6 counts and not the 4 bytes asked for: "0123" is kept whole and
  // "45" from the next piece.
  EXPECT_FALSE(whole.all_taken);
  answer = whole.response.answer();
  EXPECT_TRUE(answer.whole);
  EXPECT_EQ(answer.bytes, "012345");
  // A body cut at the limit leaves the total unknown, here even with a Content-Length of 10. The
  // small answer below stays under the limit, so the 3 bytes received are its total.
  EXPECT_EQ(answer.total, std::nullopt);
  Exchange small(0, 4, 6, {"HTTP/1.1 200 OK"}, {"01", "2"});
  answer = small.response.answer();
  EXPECT_EQ(answer.bytes, "012");
  EXPECT_EQ(answer.total, 3u);
}

// Each new status line replaces the one before, so the 403 after a redirect is the one named.
// Without a reason phrase the message ends at the number, and "2x6" is not read as a 2.
TEST(HttpResponse, NamesTheStatusOfAFailure) {
  const struct {
    const char* name;
    std::initializer_list<const char*> headers;
    const char* message;
  } cases[] = {
      {"not found", {"HTTP/1.1 404 Not Found\r\n"}, "HTTP 404 Not Found"},
      {"no reason phrase (HTTP/2)", {"HTTP/2 500\r\n"}, "HTTP 500"},
      {"after a redirect",
       {"HTTP/1.1 302 Found", "Location: /x", "HTTP/1.1 403 Forbidden"},
       "HTTP 403 Forbidden"},
      {"a status that is no number", {"HTTP/1.1 2x6 Partial"}, "no HTTP status in the answer"},
      {"no status line", {"Content-Length: 3"}, "no HTTP status in the answer"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Exchange exchange(0, 10, 10, row.headers, {"body"});
    // Without a successful status the first body piece is refused, so the text of an error page is
    // not collected.
    EXPECT_FALSE(exchange.all_taken);
    try {
      (void)exchange.response.answer();
      // ADD_FAILURE doesn't throw, so a row whose answer() returns is reported and the remaining
      // rows still run.
      ADD_FAILURE() << "no FetchError";
    } catch (const FetchError& error) {
      EXPECT_STREQ(error.what(), row.message);
    }
  }
}

TEST(HttpResponse, TakesAnUnsatisfiedRangeAsTheEnd) {
  Exchange past(
      500, 10, 10,
      {"HTTP/1.1 100 Continue", "HTTP/1.1 416 Range Not Satisfiable", "Content-Range: bytes */500"},
      {});
  const RangeAnswer answer = past.response.answer();
  EXPECT_EQ(answer.bytes, "");
  EXPECT_EQ(answer.offset, 500u);
  EXPECT_EQ(answer.total, 500u);
}

TEST(HttpResponse, LeavesTheCredentialsOutOfMessages) {
  // Every occurrence goes, not just the first, and the "@" stays.
  EXPECT_EQ(without_credentials_in("Failed for u:pw@h and u:pw@h", "u:pw"), "Failed for @h and @h");
  EXPECT_EQ(without_credentials_in("nothing to hide", ""), "nothing to hide");
}

// What every transport says once the connection closes, from what came.
TEST(HttpResponse, SaysWhatIsMissingFromAnAnswer) {
  // The empty string at the end is the line that closes the headers; a row without it stands for a
  // connection lost among them.
  const std::string whole_head[] = {"HTTP/1.1 206 Partial Content", "Content-Range: bytes 0-9/500",
                                    "Content-Length: 10", ""};
  // What is missing is the announced length less the bytes received: 10 - 4 leaves 6. Without a
  // Content-Length a short body can't be told from a whole one, so nothing is reported. A length
  // announced by a redirect must not be held against the answer that follows it.
  const struct {
    const char* name;
    std::vector<std::string> headers;
    std::string body;
    std::uint64_t count;  // asked for
    std::optional<std::string> missing;
  } cases[] = {
      {"whole", {std::begin(whole_head), std::end(whole_head)}, "0123456789", 10, std::nullopt},
      {"no status line", {"SSH-2.0-OpenSSH_9.2", ""}, "", 10, "the server's answer is not HTTP"},
      {"headers without their end",
       {whole_head[0], whole_head[1]},
       "",
       10,
       "the connection closed before the headers ended"},
      {"a body cut short",
       {std::begin(whole_head), std::end(whole_head)},
       "0123",
       10,
       "transfer closed with 6 bytes remaining to read"},
      {"a body the transfer ended: more than asked",
       {"HTTP/1.1 200 OK", "Content-Length: 500", ""},
       "0123456789",
       4,
       std::nullopt},
      {"no Content-Length", {"HTTP/1.1 200 OK", ""}, "0123", 10, std::nullopt},
      {"a status whose body is not wanted",
       {"HTTP/1.1 404 Not Found", "Content-Length: 9", ""},
       "",
       10,
       std::nullopt},
      {"the length of a redirect's answer forgotten",
       {"HTTP/1.1 302 Found", "Content-Length: 50", "", "HTTP/1.1 200 OK", ""},
       "0123",
       10,
       std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The limit equals the count, so the row with status 200 is cut at 4 of its 10 bytes. The rest
    // of the announced 500 is not missing then, because the receiver ended the transfer.
    HttpResponse response(0, row.count, row.count);
    for (const std::string& line : row.headers) response.header_line(line);
    // The result is dropped because one row overruns its count on purpose. For an empty body
    // take() is not called at all, as when the connection closes right after the headers.
    if (!row.body.empty()) (void)response.take(row.body);
    EXPECT_EQ(response.incomplete(), row.missing);
  }
}

}  // namespace
}  // namespace corvalin::net
