/*
 * Serves byte ranges of a source from a head read once at construction, going back to the source
 * only for what lies past it. Both kinds of read go through take, whose count keeps the total
 * within budget_. A view from read points into head_ or scratch_, so a later read past the head
 * overwrites an earlier scratch_ view.
 */
#include <algorithm>
#include <cstring>

#include "core/locate_detail.hpp"

namespace corvalin::detail {

SourceReader::SourceReader(ByteSource& source, std::size_t head_size, std::uint64_t budget)
    : source_(source), size_(source.size()), budget_(budget) {
  head_.resize(std::min<std::uint64_t>({head_size, size_, budget_}));
  // Shrinks head_ to what the source delivered, so read never hands out filler bytes after a short
  // read.
  head_.resize(take(0, head_.data(), head_.size()));
}

std::size_t SourceReader::take(std::uint64_t offset, char* buffer, std::size_t count) {
  const std::size_t got = source_.read_at(offset, buffer, count);
  read_ += got;
  return got;
}

std::string_view SourceReader::read(std::uint64_t offset, std::size_t count) {
  if (offset >= size_) return {};
  count = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - offset));
  if (offset + count <= head_.size()) return std::string_view(head_).substr(offset, count);
  // Whatever the head holds of the range is copied, not read again.
  const std::size_t in_head = offset < head_.size() ? head_.size() - offset : 0;
  // With a head of 100 bytes, offset 90 and count 30, 10 bytes are copied and at most 20 read. The
  // subtraction cannot wrap, as a range inside the head has already returned. A spent budget makes
  // this 0.
  const std::size_t beyond =
      static_cast<std::size_t>(std::min<std::uint64_t>(count - in_head, budget_ - read_));
  scratch_.resize(in_head + beyond);
  if (in_head > 0) std::memcpy(scratch_.data(), head_.data() + offset, in_head);
  scratch_.resize(in_head + take(offset + in_head, scratch_.data() + in_head, beyond));
  return scratch_;
}

// Short input is not padded: bytes 01 02 with count 4 give 258. Beyond 8 bytes the leading ones
// are shifted out.
std::uint64_t big_endian(std::string_view bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count && i < bytes.size(); ++i) {
    value = value << 8 | static_cast<unsigned char>(bytes[i]);
  }
  return value;
}

std::uint32_t little_endian32(std::string_view bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = std::min<std::size_t>(4, bytes.size()); i-- > 0;) {
    value = value << 8 | static_cast<unsigned char>(bytes[i]);
  }
  return value;
}

}  // namespace corvalin::detail
