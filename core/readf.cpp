#include "core/readf.hpp"

#include <algorithm>

#include "core/settings_file.hpp"

namespace corvalin {

std::string_view settings_in_block(std::string_view tail) {
  tail = tail.substr(0, std::min(tail.size(), read_limit));
  return tail.substr(0, tail.find(stop_byte));
}

std::string readf(const std::string& path) {
  detail::SettingsFile file(path);
  file.seek(settings_offset);
  std::string bytes(read_block_size, '\0');
  std::size_t have = 0;
  std::size_t stop = std::string::npos;
  // The first block is what a raw x264 stream needs; only a block that is full
  // and still has no stop byte (a long x265 string) makes it read on.
  for (std::size_t want = read_block_size; want > 0;) {
    const std::size_t got = file.read(bytes.data() + have, want);
    stop = std::string_view(bytes.data() + have, got).find(stop_byte);
    have += got;
    if (stop != std::string::npos || got < want || have >= read_limit) break;
    want = read_limit - have;
    bytes.resize(read_limit);
  }
  file.close();
  bytes.resize(have);
  return std::string(settings_in_block(bytes));
}

}  // namespace corvalin
