#include "load/paste_input.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace corvalin::load {
namespace {

// Capacities are whole huge pages, so that the system can back them with such.
constexpr std::size_t huge_page = std::size_t{2} << 20;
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

// Whether fd is a regular file: nothing writes into it, so the bytes behind
// the paste's end need not be read.
bool is_regular_file(int fd) {
#ifdef _WIN32
  return ::GetFileType(reinterpret_cast<HANDLE>(::_get_osfhandle(fd))) == FILE_TYPE_DISK;
#else
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
#endif
}

// On Linux the buffer is one anonymous mapping: huge pages for the whole of
// it (page faults dominate filling fresh memory here), and mremap moves it
// when it grows. (Advice on part of a malloc'ed block would split the mapping,
// and glibc's realloc then falls back to copying.)
char* allocate(std::size_t size) {
#ifdef __linux__
  void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  (void)::madvise(memory, size, MADV_HUGEPAGE);
  return static_cast<char*>(memory);
#else
  void* memory = std::malloc(size);
  if (memory == nullptr) throw std::bad_alloc();
  return static_cast<char*>(memory);
#endif
}

char* grow(char* data, std::size_t size, std::size_t new_size) {
#ifdef __linux__
  void* memory = ::mremap(data, size, new_size, MREMAP_MAYMOVE);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  return static_cast<char*>(memory);
#else
  (void)size;
  void* memory = std::realloc(data, new_size);
  if (memory == nullptr) throw std::bad_alloc();
  return static_cast<char*>(memory);
#endif
}

void release(char* data, std::size_t size) {
#ifdef __linux__
  if (data != nullptr) ::munmap(data, size);
#else
  (void)size;
  std::free(data);
#endif
}

}  // namespace

PastedText::PastedText(PastedText&& other) noexcept
    : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
  other.data_ = nullptr;
  other.size_ = other.capacity_ = 0;
}

PastedText::~PastedText() {
  release(data_, capacity_);
}

void PastedText::reserve(std::size_t capacity) {
  capacity = (capacity + huge_page - 1) / huge_page * huge_page;
  data_ = data_ == nullptr ? allocate(capacity) : grow(data_, capacity_, capacity);
  capacity_ = capacity;
}

PastedText PastedText::read_all(int fd, std::string_view start) {
  PastedText text;
  // The buffer follows what arrives, never the size a file claims: a paste
  // ends at its first byte 0, so a sparse or binary file of gigabytes holds
  // a few bytes of text.
  bool ended = false;
  try {
    const std::size_t zero = start.find('\0');
    ended = zero != std::string_view::npos;
    start = start.substr(0, zero);
    text.reserve(std::max(huge_page, start.size() + 1));
    // An empty start may have no bytes at all to copy from.
    if (!start.empty()) std::memcpy(text.data_, start.data(), start.size());
    text.size_ = start.size();
    while (!ended) {
      if (text.size_ == text.capacity_) text.reserve(text.capacity_ * 2);
      char* end = text.data_ + text.size_;
      const std::size_t got = read_block(fd, end, text.capacity_ - text.size_);
      if (got == 0) return text;
      if (const void* zero_byte = std::memchr(end, '\0', got)) {
        text.size_ += static_cast<std::size_t>(static_cast<const char*>(zero_byte) - end);
        ended = true;
      } else {
        text.size_ += got;
      }
    }
  } catch (const std::bad_alloc&) {
    throw NotEnoughMemory(text.size_);
  }
  if (is_regular_file(fd)) return text;
  // The rest of a pipe is read and dropped, so that its writer is never cut off.
  const auto scratch = std::make_unique_for_overwrite<char[]>(huge_page);
  while (read_block(fd, scratch.get(), huge_page) > 0) {
  }
  return text;
}

std::string read_stream_start(int fd, std::size_t limit) {
  std::string bytes;
  std::size_t size = 0;
  while (size < limit) {
    // Grown as bytes arrive: a short stream costs what it holds.
    if (size == bytes.size()) bytes.resize(std::min(limit, std::max(bytes.size() * 2, huge_page)));
    const std::size_t got = read_block(fd, bytes.data() + size, bytes.size() - size);
    if (got == 0) break;
    size += got;
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace corvalin::load
