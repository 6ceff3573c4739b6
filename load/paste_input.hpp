// The pasted text that corvalin-cli reads from standard input.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace corvalin::load {

// Bytes read from a descriptor in large blocks straight into one buffer, which
// grows without copying where the system can move pages (mremap), so a paste
// of gigabytes costs its own size in memory and is read at the input's speed.
// Memory ran out while a paste of `bytes` bytes so far was held: "not enough
// memory for N MiB of text", N rounded up.
class NotEnoughMemory : public std::runtime_error {
 public:
  explicit NotEnoughMemory(std::size_t bytes)
      : std::runtime_error("not enough memory for " +
                           std::to_string((bytes + (std::size_t{1} << 20) - 1) >> 20) +
                           " MiB of text") {}
};

class PastedText {
 public:
  // Reads descriptor `fd` to its end. The text ends at its first byte 0, as
  // the clipboard's does; the input of a pipe after it is read and dropped, so
  // its writer is never cut off. A failing read throws std::system_error,
  // running out of memory NotEnoughMemory. `start` is the paste's first
  // bytes, read from fd already (to tell a stream from text).
  static PastedText read_all(int fd, std::string_view start = {});

  PastedText(PastedText&& other) noexcept;
  PastedText& operator=(PastedText&&) = delete;
  ~PastedText();

  [[nodiscard]] std::string_view view() const { return {data_, size_}; }

 private:
  PastedText() = default;
  void reserve(std::size_t capacity);

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// The first `limit` bytes of a stream read from descriptor `fd` (fewer when it
// ends sooner), for `-` given as a FILE: a stream piped in is located in
// memory, within the same read budget as a file. The rest is left unread.
// A failing read throws std::system_error.
[[nodiscard]] std::string read_stream_start(int fd, std::size_t limit);

}  // namespace corvalin::load
