// Standard output and standard error on a Windows console: the console shows
// UTF-16, whatever its code page, so the UTF-8 text is written to it as that
// (WriteConsoleW); bytes that are not UTF-8 show as their Latin-1 characters
// (core/utf16.hpp). Files and pipes get the bytes as they are, as on Linux.
#pragma once

#include <string_view>

namespace corvalin::cli {

// False, having written nothing, when standard output is no console. A
// character cut between two calls is held back until its end comes.
bool write_to_console(std::string_view bytes);

// Whether standard output is a console: the runtime's _isatty also says so
// of NUL and other character devices, where `> NUL` asks for no text.
bool output_is_console();

// Makes std::cerr write as write_to_console does when standard error is a
// console, and its bytes unchanged (no CR before LF) when it is not. Call
// first thing in main, before anything is written to it.
void send_standard_error_as_text();

}  // namespace corvalin::cli
