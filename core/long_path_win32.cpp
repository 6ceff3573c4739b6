#include "core/long_path_win32.hpp"

#include <windows.h>

#include "core/utf16.hpp"

namespace corvalin {

std::wstring system_path(const std::string& path) {
  std::wstring wide = path_to_wide(path);
  // A folder's listing adds "\*" to its path, and a folder may be made only
  // up to 248 characters: the long form from there on.
  constexpr std::size_t plain_limit = MAX_PATH - 12;
  if (wide.size() < plain_limit || wide.starts_with(L"\\\\?\\")) return wide;
  std::wstring full(::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
  if (full.empty()) return wide;
  full.resize(
      ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
  if (full.starts_with(L"\\\\")) {
    // "\\server\share\..." and "\\.\device" keep their own meaning.
    return full.starts_with(L"\\\\.\\") ? full : L"\\\\?\\UNC" + full.substr(1);
  }
  return L"\\\\?\\" + full;
}

}  // namespace corvalin
