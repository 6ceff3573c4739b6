// The pasted text that corvalin-cli reads from standard input.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvalin::cli {

// Bytes read from a descriptor in large blocks straight into one buffer, which
// grows without copying where the system can move pages (mremap), so a paste
// of gigabytes costs its own size in memory and is read at the input's speed.
class PastedText {
 public:
  // Reads descriptor `fd` to its end. The text ends at its first byte 0, as
  // the clipboard's does; the input after it is read and dropped, so a writer
  // on a pipe is never cut off. A failing read throws std::system_error.
  static PastedText read_all(int fd);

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

}  // namespace corvalin::cli
