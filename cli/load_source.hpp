// The sources corvalin-cli reads: files, and pasted text on standard input.
#pragma once

#include <string>

#include "core/loaded_settings.hpp"

namespace corvalin::cli {

// Pasted text read from standard input to its end (PastedText), loaded as the
// window's paste loads it. A failing read throws std::system_error.
[[nodiscard]] LoadedSettings load_pasted(bool sorted = false);

// A source of --diff and --table: "-" is load_pasted, any other name a file
// (load_file). One without settings throws std::runtime_error with
// no_settings_found; a file that cannot be read throws as load_file does.
[[nodiscard]] LoadedSettings load_source(const std::string& name);

// How a message names a source of load_source: "standard input" for "-",
// quote_path of a file's path.
[[nodiscard]] std::string source_in_message(const std::string& name);

}  // namespace corvalin::cli
