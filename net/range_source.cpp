/*
 * Serves reads from cached segments and fetches only the gaps between them. The constructor's
 * first request settles the size; read_at() then alternates between copying from a segment and
 * calling fill() for the gap at the current position, until the read is complete or the budget or
 * request count is spent. Segments never overlap, because fill() clips each answer to the gap it
 * was asked for.
 */
#include "net/range_source.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/locate.hpp"

namespace corvalin::net {
namespace {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return b > std::numeric_limits<std::uint64_t>::max() - a
             ? std::numeric_limits<std::uint64_t>::max()
             : a + b;
}

}  // namespace

// For 50 bytes from 100, an answer that begins at 90 keeps 10 + 50 = 60.
std::uint64_t kept_of_range(std::uint64_t answer_offset, std::uint64_t offset,
                            std::uint64_t count) {
  return answer_offset <= offset ? offset - answer_offset + count : 0;
}

RangePolicy url_range_policy() {
  RangePolicy policy;
  policy.first_fetch = locate_first_read;
  policy.read_ahead = std::size_t{64} * 1024;
  policy.budget = locate_read_budget;
  return policy;
}

RangeSource::RangeSource(RangeTransport& transport, const RangePolicy& policy)
    : transport_(transport), policy_(policy) {
  const std::uint64_t count = std::min<std::uint64_t>(policy_.first_fetch, policy_.budget);
  if (count == 0) {
    complete_ = true;
    return;
  }
  ++requests_;
  RangeAnswer answer = transport_.fetch(0, count, policy_.budget);
  // Cuts the answer here as well, so the bounds hold whatever the transport brings.
  answer.bytes.resize(std::min<std::uint64_t>(
      answer.bytes.size(), answer.whole ? policy_.budget : kept_of_range(answer.offset, 0, count)));
  fetched_ = answer.bytes.size();
  const std::uint64_t end = answer.offset + answer.bytes.size();
  if (answer.whole) {
    // All that will ever be read of it: its size is what came, cut at the
    // budget or not.
    size_ = end;
    complete_ = true;
  } else if (answer.total) {
    size_ = *answer.total;
  } else {
    // A range of unknown total: a short answer reached the end, a full one
    // leaves the resource to be read up to the budget.
    size_ = answer.bytes.size() < count ? end : std::max(end, policy_.budget);
  }
  // A stated total may be smaller than what came; nothing beyond size_ is cached.
  const std::uint64_t kept = std::min(end, size_);
  if (answer.offset < kept) {
    segments_.emplace(answer.offset, answer.bytes.substr(0, kept - answer.offset));
  }
  if (answer.offset == 0 && kept == size_) complete_ = true;
}

// The only candidate is the last segment starting at or before offset. With segments 0-99 and
// 200-299, offset 150 finds the first, but 150 lies past its 100 bytes.
const std::string* RangeSource::cached(std::uint64_t offset, std::uint64_t& start) const {
  auto after = segments_.upper_bound(offset);
  if (after == segments_.begin()) return nullptr;
  const auto& [segment_start, bytes] = *std::prev(after);
  if (offset - segment_start >= bytes.size()) return nullptr;
  start = segment_start;
  return &bytes;
}

void RangeSource::fill(std::uint64_t offset, std::uint64_t count, std::uint64_t end) {
  ++requests_;
  const std::uint64_t limit = policy_.budget - fetched_;
  RangeAnswer answer = transport_.fetch(offset, count, limit);
  answer.bytes.resize(std::min<std::uint64_t>(
      answer.bytes.size(), answer.whole ? limit : kept_of_range(answer.offset, offset, count)));
  // Counts bytes that are then clipped away too, as they were transferred.
  fetched_ += answer.bytes.size();
  const std::uint64_t from = answer.whole ? 0 : answer.offset;
  // If 100-149 was asked and the answer begins at 90, low is 100 and the first 10 bytes are
  // skipped.
  const std::uint64_t low = std::max(from, offset);
  const std::uint64_t high = std::min({from + answer.bytes.size(), end, size_});
  if (low < high) segments_.emplace(low, answer.bytes.substr(low - from, high - low));
}

std::size_t RangeSource::read_at(std::uint64_t offset, char* buffer, std::size_t size) {
  if (offset >= size_) return 0;
  // Clamped by subtraction, so offset + size cannot overflow.
  const std::uint64_t end = offset + std::min<std::uint64_t>(size, size_ - offset);
  std::uint64_t at = offset;
  while (at < end) {
    std::uint64_t start = 0;
    if (const std::string* segment = cached(at, start)) {
      const std::uint64_t count = std::min(end, start + segment->size()) - at;
      std::memcpy(buffer + (at - offset), segment->data() + (at - start), count);
      at += count;
      continue;
    }
    if (complete_ || fetched_ >= policy_.budget || requests_ >= policy_.max_requests) break;
    // The gap at `at` runs up to the next cached segment or the end; the
    // request reads ahead into it.
    const auto next = segments_.upper_bound(at);
    const std::uint64_t gap_end = next == segments_.end() ? size_ : next->first;
    // At 1000 with 64 KiB read ahead and a segment at 50000, 49000 bytes are wanted.
    const std::uint64_t wanted =
        std::min(std::max(end, saturating_add(at, policy_.read_ahead)), gap_end) - at;
    fill(at, std::min(wanted, policy_.budget - fetched_), gap_end);
    if (!cached(at, start)) break;  // nothing came for it: as at the end
  }
  return static_cast<std::size_t>(at - offset);
}

}  // namespace corvalin::net
