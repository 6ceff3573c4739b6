#include "core/byte_source.hpp"

#include <algorithm>
#include <cstring>

#include "core/settings_file.hpp"

namespace corvalin {

std::size_t MemorySource::read_at(std::uint64_t offset, char* buffer, std::size_t size) {
  if (offset >= bytes_.size()) return 0;
  const std::size_t count = std::min<std::uint64_t>(size, bytes_.size() - offset);
  if (count > 0) std::memcpy(buffer, bytes_.data() + offset, count);
  return count;
}

FileSource::FileSource(const std::string& path)
    : file_(std::make_unique<detail::SettingsFile>(path)), size_(file_->size()) {}

FileSource::~FileSource() = default;

std::size_t FileSource::read_at(std::uint64_t offset, char* buffer, std::size_t size) {
  if (offset >= size_) return 0;
  return file_->read_at(offset, buffer, std::min<std::uint64_t>(size, size_ - offset));
}

void FileSource::close() {
  file_->close();
}

}  // namespace corvalin
