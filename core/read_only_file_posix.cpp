#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "core/io_error.hpp"
#include "core/read_only_file.hpp"

namespace corvalin::detail {
namespace {

// A missing file is "File not found" only when its folder exists; a path that
// breaks off earlier is an invalid name, as it is on Windows.
int missing_code(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return io_code::file_not_found;
  struct stat info {};
  const std::string folder = path.substr(0, slash);
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return io_code::invalid_filename;
  }
  return io_code::file_not_found;
}

int code_for(int error, const std::string& path) {
  switch (error) {
    case ENOENT:
      return missing_code(path);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return io_code::invalid_filename;
    case EMFILE:
    case ENFILE:
      return io_code::too_many_open_files;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ENXIO:  // a FIFO or socket that nobody serves
      return io_code::access_denied;
    case EIO:
      return io_code::io_device;  // errno 5 would read as "File access denied"
    default:
      return error;
  }
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer. The file type is
  // checked on the open descriptor, so nothing can swap the file in between.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) throw IoError(io_code::invalid_filename, "symbolic link loop");
    throw IoError(code_for(errno, path));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    // The window's code for each, and what the file is.
    if (S_ISFIFO(info.st_mode)) throw IoError(io_code::access_denied, "is a FIFO");
    if (S_ISDIR(info.st_mode)) throw IoError(io_code::access_denied, "is a folder (use -r)");
    throw IoError(io_code::access_denied, "is not a regular file");
  }
  handle_ = fd;
  size_ = static_cast<std::uint64_t>(info.st_size);
  open_ = true;
}

ReadOnlyFile::~ReadOnlyFile() {
  if (open_) ::close(static_cast<int>(handle_));
}

std::size_t ReadOnlyFile::read_at(std::uint64_t offset, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(static_cast<int>(handle_), buffer + done, size - done,
                                static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw IoError(code_for(errno, {}));
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void ReadOnlyFile::close() {
  open_ = false;
  if (::close(static_cast<int>(handle_)) != 0 && errno != EINTR) throw IoError(code_for(errno, {}));
}

}  // namespace corvalin::detail
