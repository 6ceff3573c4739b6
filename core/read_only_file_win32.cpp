#include <windows.h>

#include "core/io_error.hpp"
#include "core/long_path_win32.hpp"
#include "core/read_only_file.hpp"
#include "core/utf16.hpp"

namespace corvalin::detail {
namespace {

HANDLE as_handle(std::intptr_t value) {
  return reinterpret_cast<HANDLE>(value);
}

[[noreturn]] void fail() {
  throw IoError(static_cast<int>(::GetLastError()));
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
  // Read access only: asking for write access as well would refuse read-only
  // files and media although nothing is ever written.
  HANDLE file =
      ::CreateFileW(system_path(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // Windows refuses a folder as a file it may not open; said as the
    // other systems say it.
    const DWORD attributes = ::GetFileAttributesW(system_path(path).c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      throw IoError(io_code::access_denied, "is a folder (use -r)");
    }
    throw IoError(static_cast<int>(error));
  }
  // A pipe or console would block the window's thread on the read.
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    ::CloseHandle(file);
    throw IoError(io_code::access_denied);
  }
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(file, &size)) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    throw IoError(static_cast<int>(error));
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  size_ = static_cast<std::uint64_t>(size.QuadPart);
  open_ = true;
}

ReadOnlyFile::~ReadOnlyFile() {
  if (open_) ::CloseHandle(as_handle(handle_));
}

std::size_t ReadOnlyFile::read_at(std::uint64_t offset, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    // An OVERLAPPED offset on a handle opened for synchronous access reads
    // there and waits, as pread does.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>((offset + done) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
    DWORD got = 0;
    if (!::ReadFile(as_handle(handle_), buffer + done, static_cast<DWORD>(size - done), &got,
                    &at)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      fail();
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

void ReadOnlyFile::close() {
  open_ = false;
  if (!::CloseHandle(as_handle(handle_))) fail();
}

}  // namespace corvalin::detail
