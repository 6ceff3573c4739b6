/*
 * Reads bit fields and Exp-Golomb codes from a byte buffer. Failure is sticky: once a read
 * overruns or a code is out of range, failed_ stays set and later reads return 0, so one check
 * after a run of reads covers them all.
 */
#include "core/bit_reader.hpp"

namespace corvalin::detail {

std::uint32_t BitReader::bits(int count) {
  std::uint32_t value = 0;
  if (failed_ || static_cast<std::uint64_t>(count) > bits_left()) {
    failed_ = true;
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    const auto byte = static_cast<unsigned char>(bytes_[at_ >> 3]);
    // Most significant bit first: bits(3) at the start of byte 0xA0 takes 101, which is 5.
    value = value << 1 | ((byte >> (7 - (at_ & 7))) & 1u);
    ++at_;
  }
  return value;
}

void BitReader::skip(std::uint64_t count) {
  if (failed_ || count > bits_left()) {
    failed_ = true;
    return;
  }
  at_ += count;
}

std::uint32_t BitReader::ue() {
  int zeros = 0;
  while (!failed_ && bits(1) == 0) {
    // Stopping at 31 zeros keeps the largest value, 2^32 - 2, within 32 bits.
    if (++zeros > 31) failed_ = true;
  }
  if (failed_) return 0;
  // For the bits 00101 there are two zeros, so 4 - 1 + 1 gives 4.
  const std::uint64_t value = (std::uint64_t{1} << zeros) - 1 + bits(zeros);
  return failed_ ? 0 : static_cast<std::uint32_t>(value);
}

std::uint32_t BitReader::ue(std::uint32_t limit) {
  const std::uint32_t value = ue();
  if (value > limit) failed_ = true;
  return failed_ ? 0 : value;
}

std::int64_t BitReader::se() {
  const std::uint32_t code = ue();
  // Codes 1, 2, 3, 4 become 1, -1, 2, -2; a failed read gives 0.
  return code % 2 == 1 ? static_cast<std::int64_t>(code / 2) + 1
                       : -static_cast<std::int64_t>(code / 2);
}

}  // namespace corvalin::detail
