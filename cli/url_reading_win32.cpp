// corvalin-cli on Windows: URLs read through the system's WinHTTP, as the
// window reads them, and the arguments from the wide command line.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "cli/url_hand_over.hpp"
#include "cli/url_reading.hpp"
#include "core/utf16.hpp"
#include "load/http_reader.hpp"

namespace corvalin::cli {

load::UrlReader url_reader(const net::HttpOptions& options) {
  return load::http_reader(options);
}

std::optional<std::string> hand_over_urls(char**, const std::vector<std::string>&) {
  return std::nullopt;
}

// The C runtime's argv is in the ANSI code page, "?" for a name in any other
// script: the system's own wide command line, as UTF-8.
std::optional<std::vector<std::string>> arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> given;
  given.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) given.push_back(from_wide(wide[i]));
  ::LocalFree(wide);
  return given;
}

}  // namespace corvalin::cli
