/*
 * Copies byte ranges at a given offset out of memory or a file, clipping each request to the
 * source's size. A file that reports a size is read on demand. One that reports 0 is read into
 * unsized_ by the constructor, and later reads are answered from those bytes.
 */
#include "core/byte_source.hpp"

#include <algorithm>
#include <cstring>

#include "core/read_only_file.hpp"

namespace corvalin {

std::size_t MemorySource::read_at(std::uint64_t offset, char* buffer, std::size_t size) {
  if (offset >= bytes_.size()) return 0;
  const std::size_t count = std::min<std::uint64_t>(size, bytes_.size() - offset);
  if (count > 0) std::memcpy(buffer, bytes_.data() + offset, count);
  return count;
}

// file_ is declared before size_, so the file is already open when size_ is taken from it.
FileSource::FileSource(const std::string& path)
    : file_(std::make_unique<detail::ReadOnlyFile>(path)), size_(file_->size()) {
  if (size_ != 0) return;
  constexpr std::size_t piece = std::size_t{64} * 1024;
  while (unsized_.size() < locate_read_budget) {
    const std::size_t have = unsized_.size();
    const std::size_t want = std::min<std::uint64_t>(piece, locate_read_budget - have);
    unsized_.resize(have + want);
    const std::size_t got = file_->read_at(have, unsized_.data() + have, want);
    unsized_.resize(have + got);
    // A short read counts as the end of the file; otherwise the loop goes on until the budget is
    // full.
    if (got < want) break;
  }
  size_ = unsized_.size();
}

FileSource::~FileSource() = default;

std::size_t FileSource::read_at(std::uint64_t offset, char* buffer, std::size_t size) {
  if (offset >= size_) return 0;
  if (!unsized_.empty()) return MemorySource(unsized_).read_at(offset, buffer, size);
  return file_->read_at(offset, buffer, std::min<std::uint64_t>(size, size_ - offset));
}

void FileSource::close() {
  file_->close();
}

}  // namespace corvalin
