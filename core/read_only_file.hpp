// The one file a reader opens: read-only, never blocking, read at given
// offsets. Implemented per system (POSIX, Win32); every failure throws IoError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvalin::detail {

class ReadOnlyFile {
 public:
  // Opens an existing regular file for reading only; anything else fails.
  explicit ReadOnlyFile(const std::string& path);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // The file's size in bytes when it was opened.
  [[nodiscard]] std::uint64_t size() const { return size_; }
  // Reads up to size bytes from an absolute offset; fewer, none included, only
  // at the end of the file. Positioned reads (pread, an OVERLAPPED offset)
  // leave the system's file pointer alone.
  [[nodiscard]] std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size);
  // Closes and reports a failing close; the destructor closes silently.
  void close();

 private:
  std::intptr_t handle_;
  std::uint64_t size_ = 0;
  bool open_ = false;
};

}  // namespace corvalin::detail
