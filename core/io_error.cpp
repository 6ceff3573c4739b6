/*
 * Turns an error code into its message through one switch, which IoError's constructor runs to
 * fill what().
 */
#include "core/io_error.hpp"

namespace corvalin {

std::string io_error_message(int code) {
  switch (code) {
    case io_code::file_not_found:
      return "File not found";
    case io_code::invalid_filename:
      return "Invalid filename";
    case io_code::too_many_open_files:
      return "Too many open files";
    case io_code::access_denied:
      return "File access denied";
    case io_code::read_beyond_end:
      return "Read beyond end of file";
    case io_code::disk_full:
      return "Disk full";
    case io_code::invalid_numeric_input:
      return "Invalid numeric input";
    // Codes with no case keep their number in the text: io_device, 1117, gives "I/O error 1117".
    default:
      return "I/O error " + std::to_string(code);
  }
}

}  // namespace corvalin
