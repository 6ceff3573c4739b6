// The name a dropped file is shown under in the window caption.
#pragma once

#include <string_view>

namespace corvalin {

// file_name_part of the path, and on systems whose folders are separated by
// "/" also without everything up to the last "/": a drop on Linux reports
// "/home/u/clips/a.264", which must show as "a.264" just as "C:\clips\a.264"
// does on Windows. The view refers to the caller's buffer.
[[nodiscard]] std::string_view dropped_file_name(std::string_view path);

}  // namespace corvalin
