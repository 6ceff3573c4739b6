// Reading the bits of a NAL unit's payload: fixed-width fields and the
// exp-Golomb codes of H.264 and HEVC.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvalin::detail {

// Reads bits MSB first from bytes whose emulation prevention is undone. A read
// past the end, or an exp-Golomb code longer than 32 bits, sets failed() and
// gives 0; every later read gives 0 too, so a caller checks once per stage.
class BitReader {
 public:
  explicit BitReader(std::string_view bytes) : bytes_(bytes) {}

  [[nodiscard]] bool failed() const { return failed_; }
  void fail() { failed_ = true; }

  // count bits (0 to 32) as an unsigned number.
  std::uint32_t bits(int count);
  bool flag() { return bits(1) != 0; }
  void skip(std::uint64_t count);

  // ue(v): at most 31 leading zeros, so the value fits 32 bits.
  std::uint32_t ue();
  // ue(v) that must not exceed limit; a larger value fails the read.
  std::uint32_t ue(std::uint32_t limit);
  // se(v).
  std::int64_t se();

 private:
  [[nodiscard]] std::uint64_t bits_left() const {
    return static_cast<std::uint64_t>(bytes_.size()) * 8 - at_;
  }

  std::string_view bytes_;
  std::uint64_t at_ = 0;
  bool failed_ = false;
};

}  // namespace corvalin::detail
