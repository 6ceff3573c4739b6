#include <windows.h>

#include "core/io_error.hpp"
#include "core/settings_file.hpp"

namespace corvalin::detail {
namespace {

HANDLE as_handle(std::intptr_t value) {
  return reinterpret_cast<HANDLE>(value);
}

[[noreturn]] void fail() {
  throw IoError(static_cast<int>(::GetLastError()));
}

}  // namespace

SettingsFile::SettingsFile(const std::string& path) {
  // Read access only: asking for write access as well would refuse read-only
  // files and media although nothing is ever written.
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) fail();
  // A pipe or console would block the window's thread on the read.
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    ::CloseHandle(file);
    throw IoError(io_code::access_denied);
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  open_ = true;
}

SettingsFile::~SettingsFile() {
  if (open_) ::CloseHandle(as_handle(handle_));
}

void SettingsFile::seek(std::uint64_t offset) {
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(offset);
  if (!::SetFilePointerEx(as_handle(handle_), to, nullptr, FILE_BEGIN)) fail();
}

std::size_t SettingsFile::read(char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    DWORD got = 0;
    if (!::ReadFile(as_handle(handle_), buffer + done, static_cast<DWORD>(size - done), &got,
                    nullptr)) {
      fail();
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

void SettingsFile::close() {
  open_ = false;
  if (!::CloseHandle(as_handle(handle_))) fail();
}

}  // namespace corvalin::detail
