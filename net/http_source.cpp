/*
 * Joins the platform's transport to the range cache: opening a URL builds both and lets the cache
 * make its first request, so a failure there leaves open_http as an exception and no half-open
 * source remains.
 */
#include "net/http_source.hpp"

#include "net/http_transport.hpp"

namespace corvalin::net {
namespace {

// The range source with the transport it reads through.
class HttpSource final : public ByteSource {
 public:
  explicit HttpSource(std::unique_ptr<RangeTransport> transport)
      : transport_(std::move(transport)), ranges_(*transport_, url_range_policy()) {}

  [[nodiscard]] std::uint64_t size() const override { return ranges_.size(); }
  [[nodiscard]] std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override {
    return ranges_.read_at(offset, buffer, size);
  }

 private:
  // Stays declared before ranges_, whose constructor already fetches through it.
  std::unique_ptr<RangeTransport> transport_;
  RangeSource ranges_;
};

}  // namespace

std::unique_ptr<ByteSource> open_http(const std::string& url, const HttpOptions& options) {
  return std::make_unique<HttpSource>(http_transport(url, options));
}

}  // namespace corvalin::net
