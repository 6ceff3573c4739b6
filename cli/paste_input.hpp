// The pasted text that corvalin-cli reads from standard input.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace corvalin::cli {

// Bytes read from a descriptor in large blocks straight into one buffer that
// grows without copying where the system allows (realloc over mremap), so a
// paste of gigabytes costs its own size in memory and is read at the speed of
// the input.
class PastedText {
 public:
  // Reads descriptor `fd` to its end. The text ends at its first byte 0, as
  // the clipboard's does; the input after it is read and dropped, so a writer
  // on a pipe is never cut off. A failing read throws std::system_error.
  static PastedText read_all(int fd);

  [[nodiscard]] std::string_view view() const { return {data_.get(), size_}; }

 private:
  struct Free {
    void operator()(char* data) const;
  };
  std::unique_ptr<char, Free> data_;
  std::size_t size_ = 0;
};

}  // namespace corvalin::cli
