// A source of any size, up to terabytes, that holds given pieces of bytes at
// given offsets over a repeating background: the fuzz targets' way to put
// their bytes far beyond the reader's first read and its budget without
// building the file. Counts every byte read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/byte_source.hpp"

namespace corvalin::fuzz {

class PlacedSource final : public ByteSource {
 public:
  // background repeats from offset 0 on (one byte 0 when empty).
  PlacedSource(std::uint64_t size, const std::string& background) : size_(size) {
    // Whole repetitions of the pattern, enough that a read copies large runs.
    background_ = background.empty() ? std::string(1, '\0') : background;
    while (background_.size() < 65536) background_ += std::string(background_);
  }

  // Puts bytes at offset; a later piece wins where pieces overlap. The source
  // grows to hold the piece.
  void place(std::uint64_t offset, std::string bytes) {
    size_ = std::max<std::uint64_t>(size_, offset + bytes.size());
    pieces_.emplace_back(offset, std::move(bytes));
  }

  [[nodiscard]] std::uint64_t size() const override { return size_; }

  std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override {
    if (offset >= size_) return 0;
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(size, size_ - offset));
    for (std::size_t i = 0; i < count;) {
      const std::size_t from = static_cast<std::size_t>((offset + i) % background_.size());
      const std::size_t run = std::min(count - i, background_.size() - from);
      std::memcpy(buffer + i, background_.data() + from, run);
      i += run;
    }
    for (const auto& [at, bytes] : pieces_) {
      const std::uint64_t begin = std::max(at, offset);
      const std::uint64_t end = std::min(at + bytes.size(), offset + count);
      if (begin < end) {
        std::memcpy(buffer + (begin - offset), bytes.data() + (begin - at), end - begin);
      }
    }
    bytes_read += count;
    return count;
  }

  // The bytes [offset, offset + count), clipped to the end, without counting them.
  [[nodiscard]] std::string bytes(std::uint64_t offset, std::size_t count) {
    std::string out(count, '\0');
    out.resize(read_at(offset, out.data(), count));
    bytes_read -= out.size();
    return out;
  }

  std::uint64_t bytes_read = 0;

 private:
  std::uint64_t size_;
  std::string background_;
  std::vector<std::pair<std::uint64_t, std::string>> pieces_;
};

}  // namespace corvalin::fuzz
