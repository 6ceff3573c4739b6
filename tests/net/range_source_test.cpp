/*
 * Checks that RangeSource returns the right bytes with few requests, using resources in memory
 * instead of a network. Each test puts a SourceTransport over some bytes, usually with a chosen
 * server behaviour, builds a RangeSource on it and compares its reads with the resource itself.
 * The transport logs its requests as offset and length, from which the tests see what was cached,
 * read ahead or refused by a limit. Building the source already sends the first request, so the
 * logs start with it.
 */
#include "net/range_source.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/locate.hpp"
#include "core/settings_source.hpp"
#include "net/source_transport.hpp"

namespace corvalin::net {
namespace {

using Server = SourceTransport::Server;
using Requests = std::vector<SourceTransport::Request>;

char byte_at(std::uint64_t offset) {
  // The cast keeps the low 8 bits. Times 7 alone would repeat every 256 bytes; the quotient shifts
  // the pattern, so offset 0 gives 0 and offset 256 gives 1 (1792 + 1).
  return static_cast<char>(offset * 7 + offset / 251);
}

std::string bytes_of(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = byte_at(i);
  return bytes;
}

// A resource of any size whose bytes are computed, not stored.
class Computed final : public ByteSource {
 public:
  explicit Computed(std::uint64_t size) : size_(size) {}
  [[nodiscard]] std::uint64_t size() const override { return size_; }
  [[nodiscard]] std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override {
    // Must come before the subtraction below, which would wrap for an offset past the end.
    if (offset >= size_) return 0;
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(size, size_ - offset));
    for (std::size_t i = 0; i < count; ++i) buffer[i] = byte_at(offset + i);
    return count;
  }

 private:
  std::uint64_t size_;
};

// A transport over bytes in memory that it keeps.
struct Served {
  // The members are built in the order of their declaration, so the bytes exist before the source
  // over them and the source before the transport. this->bytes names the member; plain bytes would
  // be the parameter, already moved from.
  Served(std::string bytes, Server server)
      : bytes(std::move(bytes)), source(this->bytes), transport(source, server) {}
  std::string bytes;
  MemorySource source;
  SourceTransport transport;
};

// Limits small enough to work out a log by hand: opening asks for 100 bytes, a small read outside
// the cache for up to 50, and a source ends at 1000 bytes or 8 requests.
RangePolicy small_policy() {
  RangePolicy policy;
  policy.first_fetch = 100;
  policy.read_ahead = 50;
  policy.budget = 1000;
  policy.max_requests = 8;
  return policy;
}

std::string read(RangeSource& source, std::uint64_t offset, std::size_t count) {
  std::string buffer(count, '\0');
  buffer.resize(source.read_at(offset, buffer.data(), count));
  return buffer;
}

TEST(RangeSource, AnswersEveryReadAsTheResourceHoldsIt) {
  const std::string resource = bytes_of(5000);
  struct Case {
    const char* name;
    Server server;
  } cases[] = {
      {"ranges answered", Server::ranges},
      {"range totals not told", Server::unknown_total},
      {"more sent than asked", Server::more_than_asked},
      {"answers from an earlier offset", Server::earlier_start},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Served served(resource, row.server);
    RangePolicy policy = small_policy();
    // Both limits are raised far above what 5000 bytes can need, so a short read here cannot come
    // from them.
    policy.budget = 1 << 20;
    policy.max_requests = 1000;
    RangeSource source(served.transport, policy);
    // When the server does not tell the total, the size is given as the budget, 1048576 here,
    // although the resource has 5000 bytes. Reads past the real end still have to come back short
    // or empty.
    const std::uint64_t expected_size =
        row.server == Server::unknown_total ? policy.budget : resource.size();
    EXPECT_EQ(source.size(), expected_size);
    // Overlapping, backward, across cached and uncached parts, past the end.
    const std::pair<std::uint64_t, std::size_t> reads[] = {
        {0, 10},    {90, 30},  {400, 10}, {380, 60}, {120, 300}, {4990, 100},
        {5000, 10}, {3000, 1}, {2999, 3}, {0, 5000}, {6000, 4},
    };
    for (const auto& [offset, count] : reads) {
      SCOPED_TRACE(offset);
      // substr throws for an offset beyond the size, as 6000 is, so such reads are expected to be
      // empty without calling it.
      const std::string expected =
          offset < resource.size() ? resource.substr(offset, count) : std::string();
      EXPECT_EQ(read(source, offset, count), expected);
    }
  }
}

TEST(RangeSource, ReadsAheadSoThatNearbyReadsCostNoRequest) {
  const std::string resource = bytes_of(5000);
  Served served(resource, Server::ranges);
  const SourceTransport& transport = served.transport;
  RangeSource source(served.transport, small_policy());
  EXPECT_EQ(transport.requests(), (Requests{{0, 100}}));
  // The head, then box headers one after another near the end, as an MP4's
  // index at the end is read: one request for all of them.
  for (std::uint64_t offset : {0, 50, 4900, 4908, 4930, 4916, 4940}) {
    // Offsets 0 and 50 lie in the first 100 bytes. The read at 4900 fetches 4900 to 4949, which
    // covers the others up to 4940 + 8.
    EXPECT_EQ(read(source, offset, 8), resource.substr(offset, 8));
  }
  EXPECT_EQ(transport.requests(), (Requests{{0, 100}, {4900, 50}}));
  // A read larger than the read-ahead asks for all of it; a gap is filled
  // only up to the bytes cached behind it.
  EXPECT_EQ(read(source, 1000, 120), resource.substr(1000, 120));
  // Bytes 4900 to 4919 are cached already, so just the 20 before them are asked for, not the usual
  // 50.
  EXPECT_EQ(read(source, 4880, 40), resource.substr(4880, 40));
  EXPECT_EQ(transport.requests(), (Requests{{0, 100}, {4900, 50}, {1000, 120}, {4880, 20}}));
  // The four requests add up: 100 + 50 + 120 + 20.
  EXPECT_EQ(source.bytes_fetched(), 290u);
}

TEST(RangeSource, FetchesNoMoreThanTheBudgetHoweverLargeTheResource) {
  // 4 GiB of resource, read everywhere.
  Computed resource(std::uint64_t{4} << 30);
  SourceTransport transport(resource, Server::ranges);
  RangePolicy policy = small_policy();
  policy.max_requests = 1000;
  RangeSource source(transport, policy);
  EXPECT_EQ(source.size(), std::uint64_t{4} << 30);
  std::string buffer(300, '\0');
  std::uint64_t got = 0;
  // Steps of 64 MiB make 64 reads. Opening fetches 100 bytes and the read at 0 another 200; the
  // next two take 300 each and the fourth gets the last 100. The reads thus return 300 + 300 + 300
  // + 100 bytes, and the later ones nothing.
  for (std::uint64_t offset = 0; offset < source.size(); offset += source.size() / 64) {
    got += source.read_at(offset, buffer.data(), buffer.size());
  }
  EXPECT_EQ(source.bytes_fetched(), 1000u);
  EXPECT_EQ(got, 1000u);
}

TEST(RangeSource, StopsAtTheRequestLimit) {
  Served served(bytes_of(5000), Server::ranges);
  const SourceTransport& transport = served.transport;
  RangeSource source(served.transport, small_policy());
  // The reads lie 200 apart, beyond the 50 read ahead, so each needs a request. Opening and the
  // first seven reads, up to offset 1400, use up the eight; the rest return nothing without an
  // error.
  for (std::uint64_t offset = 200; offset < 5000; offset += 200) (void)read(source, offset, 1);
  EXPECT_EQ(source.requests(), 8);
  EXPECT_EQ(transport.requests().size(), 8u);
  EXPECT_EQ(read(source, 4800, 1), "");
}

TEST(RangeSource, ReadsAServerThatIgnoresRangesOnceUpToTheBudget) {
  struct Case {
    const char* name;
    std::size_t size;
    std::uint64_t expected_size;
  } cases[] = {
      {"smaller than the budget: all of it", 700, 700},
      {"larger: cut at the budget", 5000, 1000},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string resource = bytes_of(row.size);
    Served served(resource, Server::whole);
    const SourceTransport& transport = served.transport;
    RangeSource source(served.transport, small_policy());
    EXPECT_EQ(source.size(), row.expected_size);
    // The smaller resource has 50 bytes left from 650 on, the larger one 350 up to the budget,
    // though 500 are asked for.
    EXPECT_EQ(read(source, 650, 500), resource.substr(650, row.expected_size - 650));
    EXPECT_EQ(read(source, 2000, 10), "");
    EXPECT_EQ(transport.requests().size(), 1u);
    // The transfer itself has to stop at the budget; cutting the bytes after receiving all 5000
    // would fail here.
    EXPECT_EQ(transport.bytes_sent(), row.expected_size);
  }
}

TEST(RangeSource, TakesAnEmptyResourceAndRangesPastTheEnd) {
  Served empty("", Server::ranges);
  RangeSource nothing(empty.transport, small_policy());
  EXPECT_EQ(nothing.size(), 0u);
  EXPECT_EQ(read(nothing, 0, 10), "");
  EXPECT_EQ(empty.transport.requests().size(), 1u);

  // A resource shorter than its Content-Range said: a read past its real end
  // finds nothing and ends there.
  Served shrunk(bytes_of(300), Server::total_too_large);
  RangeSource source(shrunk.transport, small_policy());
  EXPECT_EQ(source.size(), 3000u);
  EXPECT_EQ(read(source, 2000, 10), "");
  EXPECT_EQ(read(source, 250, 100), bytes_of(300).substr(250));
  // The read of 100 bytes at 250 gets the 50 that exist, asks once more at 300, receives nothing
  // and ends, though the size still says 3000.
  EXPECT_EQ(shrunk.transport.requests(), (Requests{{0, 100}, {2000, 50}, {250, 100}, {300, 50}}));
}

TEST(RangeSource, FindsTheSettingsAsInAFile) {
  // The locator over a URL sees what it sees over the file.
  for (const char* name : {"x264-medium.mp4", "x265-default.mkv", "x264-medium.ts"}) {
    SCOPED_TRACE(name);
    FileSource file(std::string(CORVALIN_FIXTURES) + "/" + name);
    std::string bytes(file.size(), '\0');
    bytes.resize(file.read_at(0, bytes.data(), bytes.size()));
    Served served(bytes, Server::ranges);
    RangeSource source(served.transport, url_range_policy());
    const FileSettings remote = read_settings(source);
    const FileSettings expected = read_settings(served.source);
    EXPECT_EQ(remote.text, expected.text);
    // One request means that the settings were found within the first fetch of url_range_policy().
    EXPECT_EQ(served.transport.requests().size(), 1u);
  }
}

TEST(RangeSource, PassesTheTransportsFailureOn) {
  Served served(bytes_of(5000), Server::ranges);
  RangeSource source(served.transport, small_policy());
  // Set after the source was built, so the first 100 bytes are already cached.
  served.transport.fail_from_now_on();
  EXPECT_THROW((void)read(source, 3000, 10), FetchError);
  // Cached bytes need no request and stay readable after a failure.
  EXPECT_EQ(read(source, 10, 10), bytes_of(5000).substr(10, 10));
}

}  // namespace
}  // namespace corvalin::net
