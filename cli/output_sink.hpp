// Where corvalin-cli's printed bytes go. Every mode writes through a ByteSink
// (core/byte_sink.hpp); the program's one StandardOutput checks every write, so
// that output lost to a full disk, an I/O error or a closed descriptor is never
// taken for success.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/byte_sink.hpp"

namespace corvalin::cli {

using corvalin::ByteSink;
using corvalin::StringSink;

// A write to standard output that failed, with the system's error number.
class WriteError : public std::runtime_error {
 public:
  explicit WriteError(int code);
  [[nodiscard]] int code() const { return code_; }

 private:
  int code_;
};

// Standard output, buffered in large blocks. write and finish throw
// WriteError on the first failure; nothing is written after one.
class StandardOutput final : public ByteSink {
 public:
  // Descriptor 1 must be open before any file is: a file opened while it is
  // closed would take its number and receive the output. Call first thing in
  // main; a closed descriptor 1 is made a read-only /dev/null, so that every
  // write to it fails as writing to a closed descriptor does.
  static void keep_descriptor_taken();

  StandardOutput();
  ~StandardOutput();
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  void write(std::string_view bytes) override;
  // Writes out what is buffered: before a message on standard error, so the
  // two streams keep their order on a terminal.
  void flush();
  // Flushes and closes descriptor 1; a close can report a failure of writes
  // that were deferred (NFS).
  void finish();

 private:
  void write_through(std::string_view bytes);

  std::string buffer_;
  bool failed_ = false;
};

// The end of a program whose standard output failed: a reader that went away
// (EPIPE, `| head -n 1`) ends it quietly by SIGPIPE, as coreutils tools end;
// any other failure prints "corvalin-cli: write error: MESSAGE" on standard
// error once. Returns the exit status to give: 1, or 141 where there is no
// SIGPIPE to end by.
[[nodiscard]] int report_write_error(const WriteError& error);

}  // namespace corvalin::cli
