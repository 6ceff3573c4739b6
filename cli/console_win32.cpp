#include "cli/console_win32.hpp"

#include <windows.h>

#include <algorithm>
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

}  // namespace

bool write_to_console(std::string_view bytes) {
  static const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  static const bool console = [] {
    DWORD mode = 0;
    return output != INVALID_HANDLE_VALUE && ::GetConsoleMode(output, &mode) != 0;
  }();
  if (!console) return false;
  static std::string held;
  std::string text = std::move(held);
  text.append(bytes);
  const std::size_t cut = cut_character(text);
  held = text.substr(text.size() - cut);
  text.resize(text.size() - cut);
  const std::wstring wide = to_wide(text);
  std::size_t done = 0;
  while (done < wide.size()) {
    // The console takes a bounded count per call.
    const DWORD count = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
    DWORD written = 0;
    if (!::WriteConsoleW(output, wide.data() + done, count, &written, nullptr) || written == 0) {
      break;
    }
    done += written;
  }
  return true;
}

}  // namespace corvalin::cli
