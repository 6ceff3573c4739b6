// The sources corvalin-cli reads: files, URLs, and pasted text on standard
// input.
#pragma once

#include <string>

#include "core/loaded_settings.hpp"
#include "core/settings_source.hpp"

namespace corvalin::cli {

// A FILE's settings (read_settings): an http:// or https:// URL read from
// its server (open_url), any other name a file. Throws as read_settings
// does, net::FetchError for a URL.
[[nodiscard]] FileSettings read_named(const std::string& name);

// A FILE loaded as load_file loads a file, a URL among them (read_named).
[[nodiscard]] LoadedSettings load_named(const std::string& name, bool sorted = false);

// Pasted text read from standard input to its end (PastedText), loaded as the
// window's paste loads it. A failing read throws std::system_error, running
// out of memory NotEnoughMemory.
[[nodiscard]] LoadedSettings load_pasted(bool sorted = false);

// A stream piped in on standard input, read up to the locating reader's
// budget and loaded as a file named "-" (load_file): `-` given as a FILE.
[[nodiscard]] LoadedSettings load_standard_input(bool sorted = false);

// A source of --diff and --table: "-" is standard input, a stream when its
// first bytes start a container or a raw stream the locating reader knows,
// else pasted text (load_pasted); any other name a FILE (load_named). One
// without settings throws std::runtime_error with no_settings_found; a file
// that cannot be read throws as load_named does.
[[nodiscard]] LoadedSettings load_source(const std::string& name);

// How a message names a source of load_source: "standard input" for "-",
// quote_path of a file's path.
[[nodiscard]] std::string source_in_message(const std::string& name);

}  // namespace corvalin::cli
