// What the windows load by name: a file's path, or an http:// or https://
// URL read from its web server, and the name each is shown under.
#pragma once

#include <stop_token>
#include <string>

#include "core/loaded_settings.hpp"

// A file's name without its folders (dropped_file_name); a URL's last path
// segment, percent-decoded (net::url_file_name).
[[nodiscard]] std::string ShownName(const std::string& name);

// The file or the URL loaded as a drop loads a file (load::load_named). A URL is
// read with range requests on the calling thread, in seconds at most (its
// time-out): a window reads one on a worker. Throws as load_file does, and
// net::FetchError for a URL that fails. The loaded source never names a
// URL's user or password.
[[nodiscard]] corvalin::LoadedSettings LoadNamed(const std::string& name, bool sorted = false,
                                                 std::stop_token stop = {});
