// The name a dropped file is shown under in the window caption.
#pragma once

#include <string_view>

namespace corvalin {

// What follows the last byte of the path that is one of `separators` (the
// whole path when there is none, "" when it ends in one). The system decides
// the separators: "\" and ":" on Windows, as file_name_part has them
// ("C:\clips\a.264" and "C:a.264" give "a.264"); "/" alone on Linux, where
// "capture 12:30.264" and "a\b.264" are names as they stand. The view refers
// to the caller's buffer.
[[nodiscard]] std::string_view dropped_file_name(std::string_view path,
                                                 std::string_view separators);

}  // namespace corvalin
