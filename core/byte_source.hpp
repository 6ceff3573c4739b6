// Where the locating reader takes its bytes from: a file, or bytes in memory
// (what the tests and the fuzz target hand it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace corvalin {

// However large the source, the locator reads no more than this many bytes;
// a source that cannot tell its size is read up to it.
inline constexpr std::uint64_t locate_read_budget = 4u << 20;

namespace detail {
class ReadOnlyFile;
}

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The number of bytes the source holds.
  [[nodiscard]] virtual std::uint64_t size() const = 0;
  // Copies up to size bytes from offset into buffer and returns how many:
  // fewer only at the end, none at or past it. A file's failure throws IoError.
  [[nodiscard]] virtual std::size_t read_at(std::uint64_t offset, char* buffer,
                                            std::size_t size) = 0;
};

// Bytes in memory; the view must outlive the source.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  [[nodiscard]] std::uint64_t size() const override { return bytes_.size(); }
  [[nodiscard]] std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override;

 private:
  std::string_view bytes_;
};

// A file opened as readf opens it: read-only, a regular file only, never
// blocking; the same IoError codes for the same failures. A file whose size
// the system gives as 0 (/proc, sysfs, some FUSE files) may still hold bytes:
// it is read once on opening, up to locate_read_budget bytes, and its size is
// what that read gave.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(const std::string& path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  [[nodiscard]] std::uint64_t size() const override { return size_; }
  [[nodiscard]] std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override;
  // Closes and reports a failing close; the destructor closes silently.
  void close();

 private:
  std::unique_ptr<detail::ReadOnlyFile> file_;
  std::uint64_t size_;
  std::string unsized_;  // the bytes of a file that claims size 0
};

}  // namespace corvalin
