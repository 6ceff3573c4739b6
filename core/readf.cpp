#include "core/readf.hpp"

#include <algorithm>

#include "core/byte_source.hpp"

namespace corvalin {

std::string_view settings_in_block(std::string_view tail) {
  return settings_text(tail);
}

std::string fixed_place_text(ByteSource& source) {
  std::string bytes(read_block_size, '\0');
  std::size_t have = 0;
  // The first block is what a raw x264 stream needs; only a block that is full
  // and still has no stop byte (a long x265 string) makes it read on.
  for (std::size_t want = read_block_size; want > 0;) {
    const std::size_t got = source.read_at(settings_offset + have, bytes.data() + have, want);
    const std::size_t stop = std::string_view(bytes.data() + have, got).find(stop_byte);
    have += got;
    if (stop != std::string::npos || got < want || have >= settings_text_limit) break;
    want = settings_text_limit - have;
    bytes.resize(settings_text_limit);
  }
  bytes.resize(have);
  return std::string(settings_in_block(bytes));
}

std::string readf(const std::string& path) {
  FileSource file(path);
  std::string text = fixed_place_text(file);
  file.close();
  return text;
}

}  // namespace corvalin
