#include "cli/output_sink.hpp"

#include <signal.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "cli/console_win32.hpp"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace corvalin::cli {
namespace {

constexpr int standard_output = 1;
constexpr std::size_t block = std::size_t{1} << 18;

// One write call, at most a block: a 32-bit count on Windows.
long write_some(const char* data, std::size_t size) {
  const std::size_t count = size < block ? size : block;
#ifdef _WIN32
  const int written = ::_write(standard_output, data, static_cast<unsigned>(count));
  // A pipe whose reader went away: the runtime says EBADF or EINVAL, but it
  // is what EPIPE is on the other systems, and ends as quietly. Windows says
  // ERROR_NO_DATA; Wine, over a pipe of its host, ERROR_INVALID_HANDLE on a
  // handle that still is a pipe.
  if (written < 0) {
    const DWORD error = ::GetLastError();
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(standard_output));
    if ((error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA ||
         error == ERROR_PIPE_NOT_CONNECTED || error == ERROR_INVALID_HANDLE) &&
        ::GetFileType(handle) == FILE_TYPE_PIPE) {
      errno = EPIPE;
    }
  }
  return written;
#else
  return static_cast<long>(::write(standard_output, data, count));
#endif
}

}  // namespace

// The error's text as strerror gives it, without strerror's shared buffer.
WriteError::WriteError(int code)
    : std::runtime_error(std::generic_category().message(code)), code_(code) {}

void StandardOutput::keep_descriptor_taken() {
#ifndef _WIN32
  if (::fcntl(standard_output, F_GETFD) != -1 || errno != EBADF) return;
  const int null = ::open("/dev/null", O_RDONLY);
  // open returns the lowest free number, so with descriptor 0 closed too it gives 0, which is
  // copied to 1 and closed again.
  if (null >= 0 && null != standard_output) {
    ::dup2(null, standard_output);
    ::close(null);
  }
#endif
}

StandardOutput::StandardOutput() {
  buffer_.reserve(block);
}

StandardOutput::~StandardOutput() = default;

void StandardOutput::write(std::string_view bytes) {
  if (failed_) return;
  if (buffer_.size() + bytes.size() <= block) {
    buffer_.append(bytes);
    return;
  }
  // The buffer goes out before the new bytes, even those that bypass it, or the output would
  // change order.
  flush();
  if (bytes.size() >= block) {
    write_through(bytes);
  } else {
    buffer_.append(bytes);
  }
}

void StandardOutput::flush() {
  if (failed_ || buffer_.empty()) return;
  write_through(buffer_);
  buffer_.clear();
}

void StandardOutput::write_through(std::string_view bytes) {
#ifdef _WIN32
  if (write_to_console(bytes)) return;
#endif
  while (!bytes.empty()) {
    const long written = write_some(bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      failed_ = true;
      // A write of no bytes and no error cannot finish the job either.
      throw WriteError(written < 0 ? errno : EIO);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void StandardOutput::finish() {
  flush();
  if (failed_) return;
  // Set before closing, so that a second finish cannot close a descriptor number that something
  // else may have taken by then.
  failed_ = true;
#ifdef _WIN32
  if (::_close(standard_output) != 0) throw WriteError(errno);
#else
  if (::close(standard_output) != 0 && errno != EINTR) throw WriteError(errno);
#endif
}

int report_write_error(const WriteError& error) {
  if (error.code() == EPIPE) {
#ifdef SIGPIPE
    // SIGPIPE was ignored or blocked, or the write would not have returned.
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe_only;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    pthread_sigmask(SIG_UNBLOCK, &pipe_only, nullptr);
    std::raise(SIGPIPE);
#endif
    return 141;
  }
  std::cerr << "corvalin-cli: write error: " << error.what() << std::endl;
  return 1;
}

}  // namespace corvalin::cli
