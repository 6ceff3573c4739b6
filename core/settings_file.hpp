// The one file a reader opens: read-only, never blocking, read in sequence
// from a set position or at given offsets. Implemented per system (POSIX,
// Win32); every failure throws IoError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvalin::detail {

class SettingsFile {
 public:
  // Opens an existing regular file for reading only; anything else fails.
  explicit SettingsFile(const std::string& path);
  ~SettingsFile();
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  // Sets the offset the next read starts at; at or past the end is no failure.
  void seek(std::uint64_t offset) { position_ = offset; }
  // Reads up to size bytes from there and moves on past them; fewer, none
  // included, only at the end of the file.
  [[nodiscard]] std::size_t read(char* buffer, std::size_t size) {
    const std::size_t got = read_at(position_, buffer, size);
    position_ += got;
    return got;
  }
  // The file's size in bytes when it was asked.
  [[nodiscard]] std::uint64_t size() const;
  // Reads up to size bytes from an absolute offset, as read does, without
  // moving the position that seek set. Positioned reads (pread, an OVERLAPPED
  // offset) leave the system's file pointer alone.
  [[nodiscard]] std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size);
  // Closes and reports a failing close; the destructor closes silently.
  void close();

 private:
  std::intptr_t handle_;
  bool open_ = false;
  std::uint64_t position_ = 0;
};

}  // namespace corvalin::detail
