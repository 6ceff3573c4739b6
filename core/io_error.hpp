// The failure of a file operation, as the window reports it.
#pragma once

#include <stdexcept>
#include <string>

namespace corvalin {

// Windows system error codes that the reader reports, also on other systems.
namespace io_code {
inline constexpr int file_not_found = 2;
inline constexpr int invalid_filename = 3;
inline constexpr int too_many_open_files = 4;
inline constexpr int access_denied = 5;
inline constexpr int read_beyond_end = 100;
inline constexpr int disk_full = 101;
inline constexpr int invalid_numeric_input = 106;
// ERROR_IO_DEVICE: a failing disk or medium.
inline constexpr int io_device = 1117;
}  // namespace io_code

// The message for a code: 2 "File not found", 3 "Invalid filename", 4 "Too many
// open files", 5 "File access denied", 100 "Read beyond end of file", 101 "Disk
// full", 106 "Invalid numeric input", any other "I/O error <code>".
[[nodiscard]] std::string io_error_message(int code);

class IoError : public std::runtime_error {
 public:
  explicit IoError(int code) : std::runtime_error(io_error_message(code)), code_(code) {}
  // The code, with a message that says what happened where the code's own
  // would mislead ("is a FIFO" rather than "File access denied").
  IoError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  [[nodiscard]] int code() const noexcept { return code_; }

 private:
  int code_;
};

}  // namespace corvalin
