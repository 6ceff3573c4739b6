#include "web/sliced_source.hpp"

#include <algorithm>

#include <emscripten.h>

// Copies the cached bytes of [offset, offset + size) of the slot's file into
// buffer and returns their number, or -1 when the cache does not hold all of
// them. The offset goes as a double: exact up to 2^53, far beyond any file.
EM_JS(int, corvalin_sliced_read, (int slot, double offset, int size, char* buffer),
      { return Module.corvalinSlicedRead(slot, offset, size, buffer); });

namespace corvalin::web {

std::size_t SlicedSource::read_at(std::uint64_t offset, char* buffer, std::size_t size) {
  if (offset >= size_) return 0;
  const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(size, size_ - offset));
  if (count == 0) return 0;
  const int got =
      corvalin_sliced_read(slot_, static_cast<double>(offset), static_cast<int>(count), buffer);
  if (got < 0) throw NeedBytes{offset, count};
  return static_cast<std::size_t>(got);
}

}  // namespace corvalin::web
