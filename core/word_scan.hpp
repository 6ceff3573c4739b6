// Byte tests on 8 bytes at once with plain integer arithmetic (no vector
// intrinsics, so every target builds them). Internal to the core's scans.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace corvalin::word_scan {

using Word = std::uint64_t;

// Scans that map bit positions to byte positions need the first byte of a
// word in its low bits; elsewhere they fall back to byte loops.
inline constexpr bool available = std::endian::native == std::endian::little;

inline Word load(const char* p) {
  Word word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

inline void store(char* p, Word word) {
  std::memcpy(p, &word, sizeof word);
}

inline constexpr Word repeat(char c) {
  return 0x0101010101010101ull * static_cast<unsigned char>(c);
}

// The high bit of each byte of `word` that equals c; all other bits clear.
// Exact: no carry crosses a byte, so no byte is flagged by its neighbour.
inline Word equal_bytes(Word word, char c) {
  constexpr Word low7 = repeat('\x7f');
  const Word x = word ^ repeat(c);
  return ~(((x & low7) + low7) | x | low7);
}

}  // namespace corvalin::word_scan
