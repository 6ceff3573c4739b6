// The bytes of a browser File, as the page has sliced them so far. Reading
// in the browser is asynchronous and the core's reader is not: a read the
// page has not sliced yet stops the load with NeedBytes, the page slices
// exactly that range, and the load runs again from the start. The reader is
// deterministic, so each run asks for the same ranges in the same order up
// to the one it misses, and the page slices what corvalin-cli reads, once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/byte_source.hpp"

namespace corvalin::web {

// The range a load needs before it can go on. Not an std::exception, so that
// no handler of the core meant for failures takes it for one.
struct NeedBytes {
  std::uint64_t offset;
  std::size_t size;
};

class SlicedSource final : public ByteSource {
 public:
  // slot names the page's file (the page keeps one cache per slot).
  SlicedSource(int slot, std::uint64_t size) : slot_(slot), size_(size) {}
  [[nodiscard]] std::uint64_t size() const override { return size_; }
  // What the page's cache holds of the range; throws NeedBytes when it holds
  // less than the range up to the end of the file.
  [[nodiscard]] std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override;

 private:
  int slot_;
  std::uint64_t size_;
};

}  // namespace corvalin::web
