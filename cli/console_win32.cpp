#include "cli/console_win32.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include "core/utf16.hpp"

namespace corvalin::cli {
namespace {

// The bytes at the end that begin a UTF-8 sequence longer than what follows
// them: the rest of that character comes with the next write.
std::size_t cut_character(std::string_view bytes) {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if (byte < 0x80) return 0;
    if (byte < 0xC0) continue;  // a continuation byte
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    return length > back ? back : 0;
  }
  return 0;
}

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode);
}

// One console stream and the start of a character its last write cut.
class ConsoleText {
 public:
  explicit ConsoleText(HANDLE handle) : handle_(handle) {}

  void write(std::string_view bytes) {
    std::string text = std::move(held_);
    text.append(bytes);
    const std::size_t cut = cut_character(text);
    held_ = text.substr(text.size() - cut);
    text.resize(text.size() - cut);
    const std::wstring wide = to_wide(text);
    std::size_t done = 0;
    while (done < wide.size()) {
      // The console takes a bounded count per call.
      const DWORD count = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
      DWORD written = 0;
      if (!::WriteConsoleW(handle_, wide.data() + done, count, &written, nullptr) || written == 0) {
        break;
      }
      done += written;
    }
  }

 private:
  HANDLE handle_;
  std::string held_;
};

// std::cerr's buffer on a console: every write goes out at once, as the
// unbuffered standard error does.
class ConsoleBuffer final : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE handle) : text_(handle) {}

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    text_.write({bytes, static_cast<std::size_t>(count)});
    return count;
  }
  int_type overflow(int_type byte) override {
    if (traits_type::eq_int_type(byte, traits_type::eof())) return traits_type::not_eof(byte);
    const char one = traits_type::to_char_type(byte);
    text_.write({&one, 1});
    return byte;
  }

 private:
  ConsoleText text_;
};

}  // namespace

bool write_to_console(std::string_view bytes) {
  static const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  static const bool console = is_console(output);
  if (!console) return false;
  static ConsoleText text(output);
  text.write(bytes);
  return true;
}

bool output_is_console() {
  return is_console(::GetStdHandle(STD_OUTPUT_HANDLE));
}

void send_standard_error_as_text() {
  ::_setmode(::_fileno(stderr), _O_BINARY);
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  if (!is_console(error)) return;
  static ConsoleBuffer buffer(error);
  std::cerr.rdbuf(&buffer);
}

}  // namespace corvalin::cli
