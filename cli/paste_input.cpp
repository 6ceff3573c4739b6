#include "cli/paste_input.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>

#include "core/large_buffer.hpp"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace corvalin::cli {
namespace {

constexpr std::size_t first_capacity = std::size_t{1} << 20;
constexpr std::size_t largest_read = std::size_t{1} << 24;

long read_some(int fd, char* buffer, std::size_t size) {
  const std::size_t count = size < largest_read ? size : largest_read;
#ifdef _WIN32
  return ::_read(fd, buffer, static_cast<unsigned>(count));
#else
  return static_cast<long>(::read(fd, buffer, count));
#endif
}

// Reads into [buffer, buffer + size): how many bytes, 0 at the end.
std::size_t read_block(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const long got = read_some(fd, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw std::system_error(errno, std::generic_category());
  }
}

}  // namespace

void PastedText::Free::operator()(char* data) const {
  std::free(data);
}

PastedText PastedText::read_all(int fd) {
  PastedText text;
  std::size_t capacity = first_capacity;
  text.data_.reset(static_cast<char*>(std::malloc(capacity)));
  if (!text.data_) throw std::bad_alloc();
  advise_huge_pages(text.data_.get(), capacity);
  for (;;) {
    if (text.size_ == capacity) {
      capacity *= 2;
      char* grown = static_cast<char*>(std::realloc(text.data_.get(), capacity));
      if (grown == nullptr) throw std::bad_alloc();
      (void)text.data_.release();
      text.data_.reset(grown);
      advise_huge_pages(grown, capacity);
    }
    char* end = text.data_.get() + text.size_;
    const std::size_t got = read_block(fd, end, capacity - text.size_);
    if (got == 0) return text;
    if (const void* zero = std::memchr(end, '\0', got)) {
      text.size_ += static_cast<std::size_t>(static_cast<const char*>(zero) - end);
      break;
    }
    text.size_ += got;
  }
  // The rest of the input is read and dropped, into the room behind the text
  // when there is enough of it.
  std::unique_ptr<char[]> scratch;
  char* spare = text.data_.get() + text.size_;
  std::size_t room = capacity - text.size_;
  if (room < first_capacity) {
    scratch = std::make_unique_for_overwrite<char[]>(first_capacity);
    spare = scratch.get();
    room = first_capacity;
  }
  while (read_block(fd, spare, room) > 0) {
  }
  return text;
}

}  // namespace corvalin::cli
