#include "core/folder_walk.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/utf16.hpp"

#ifdef _WIN32
#include <windows.h>

#include "core/io_error.hpp"
#include "core/long_path_win32.hpp"
#endif

namespace corvalin {

namespace fs = std::filesystem;

namespace {

// Names found in a folder are joined to it with the system's own separator,
// so that a path the walk gives reads as the system writes paths.
constexpr char separator = static_cast<char>(fs::path::preferred_separator);

bool ends_in_separator(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == separator);
}

// Paths are UTF-8 in the program; on Windows the library's narrow strings
// are the ANSI code page, which has no name in most scripts.
#ifdef _WIN32
// Deep folders and their files in the long form (core/long_path_win32.hpp);
// the walk still names them as given.
fs::path to_path(const std::string& path) {
  return fs::path(system_path(path));
}
std::string from_path(const fs::path& path) {
  return from_wide(path.wstring());
}
#else
fs::path to_path(const std::string& path) {
  return fs::path(path);
}
std::string from_path(const fs::path& path) {
  return path.string();
}
#endif

}  // namespace

struct FolderWalk::Entry {
  std::string name;
  fs::file_type type;  // as the listing tells it, links not followed
};

struct FolderWalk::Level {
  std::string path;  // ends in the separator
  std::vector<Entry> entries;
  std::size_t next = 0;
};

FolderWalk::FolderWalk(std::vector<std::string> roots, bool walk_folders)
    : roots_(std::move(roots)), walk_folders_(walk_folders) {}
FolderWalk::~FolderWalk() = default;

#ifdef _WIN32
namespace {

// The runtime's folder listing cannot list a folder past 260 characters (it
// lists another one instead): the system's own, in the long form. Links are
// reparse points there; the walk does not follow them into folders.
std::optional<std::string> list_folder(const std::string& path,
                                       std::vector<FolderWalk::Entry>& entries) {
  std::wstring pattern = system_path(path);
  if (!pattern.ends_with(L'\\') && !pattern.ends_with(L'/')) pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoStandard, &found,
                                           FindExSearchNameMatch, nullptr, 0);
  // The reader's texts for the system's codes, in any language of Windows.
  if (search == INVALID_HANDLE_VALUE) return io_error_message(static_cast<int>(::GetLastError()));
  std::optional<std::string> error;
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const DWORD attributes = found.dwFileAttributes;
    const fs::file_type type = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? fs::file_type::symlink
                               : (attributes & FILE_ATTRIBUTE_DIRECTORY) ? fs::file_type::directory
                                                                         : fs::file_type::regular;
    entries.push_back({from_wide(name), type});
  } while (::FindNextFileW(search, &found));
  if (::GetLastError() != ERROR_NO_MORE_FILES) {
    error = io_error_message(static_cast<int>(::GetLastError()));
  }
  ::FindClose(search);
  return error;
}

}  // namespace
#else
namespace {

std::optional<std::string> list_folder(const std::string& path,
                                       std::vector<FolderWalk::Entry>& entries) {
  std::error_code error;
  fs::directory_iterator listing(to_path(path), error);
  for (; !error && listing != fs::directory_iterator(); listing.increment(error)) {
    const fs::directory_entry& entry = *listing;
    // The listing's own types (d_type): no call to the system per entry.
    std::error_code type_error;
    const fs::file_type type = entry.is_symlink(type_error)     ? fs::file_type::symlink
                               : entry.is_directory(type_error) ? fs::file_type::directory
                                                                : fs::file_type::regular;
    entries.push_back({from_path(entry.path().filename()), type});
  }
  if (error) return error.message();
  return std::nullopt;
}

}  // namespace
#endif

std::optional<WalkItem> FolderWalk::enter(const std::string& path) {
  if (const auto identity = file_identity(path)) {
    if (!seen_.insert(*identity).second) return std::nullopt;  // walked already
  }
  Level level;
  level.path = path;
  if (!ends_in_separator(level.path)) level.path.push_back(separator);
  if (std::optional<std::string> error = list_folder(path, level.entries)) {
    return WalkItem{WalkItem::Kind::folder_error, path, false, std::move(*error)};
  }
  std::sort(level.entries.begin(), level.entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  levels_.push_back(std::move(level));
  return std::nullopt;
}

bool FolderWalk::inside_walked(const std::string& path) const {
  std::error_code error;
  const std::string real = from_path(fs::canonical(to_path(path), error));
  if (error) return false;
  return std::any_of(walked_roots_.begin(), walked_roots_.end(),
                     [&](const std::string& root) { return real.starts_with(root); });
}

WalkItem FolderWalk::file_item(std::string path, bool named, bool through_link) {
  WalkItem item{WalkItem::Kind::file, std::move(path), named, {}};
  if (through_link && inside_walked(item.path)) {
    item.kind = WalkItem::Kind::repeated;
    return item;
  }
  const std::optional<FileIdentity> identity = file_identity(item.path);
  if (!identity) return item;  // reading it tells why
  // A file with one name met in a folder cannot be met again except through
  // a link or a name given: only those need remembering.
  if (seen_.contains(*identity)) {
    item.kind = WalkItem::Kind::repeated;
  } else if (named || through_link || identity->links > 1) {
    seen_.insert(*identity);
  }
  return item;
}

std::optional<WalkItem> FolderWalk::next() {
  while (true) {
    if (levels_.empty()) {
      if (next_root_ == roots_.size()) return std::nullopt;
      std::string root = std::move(roots_[next_root_++]);
      if (!walk_folders_) return WalkItem{WalkItem::Kind::file, std::move(root), true, {}};
      std::error_code error;
      if (!fs::is_directory(to_path(root), error)) return file_item(std::move(root), true, false);
      std::string real = from_path(fs::canonical(to_path(root), error));
      if (!error) {
        if (!ends_in_separator(real)) real.push_back(separator);
        walked_roots_.push_back(std::move(real));
      }
      if (auto failed = enter(root)) return failed;
      continue;
    }
    Level& level = levels_.back();
    if (level.next == level.entries.size()) {
      levels_.pop_back();
      continue;
    }
    const Entry& entry = level.entries[level.next++];
    std::string path = level.path + entry.name;
    switch (entry.type) {
      case fs::file_type::directory:
        if (auto failed = enter(path)) return failed;
        continue;
      case fs::file_type::symlink: {
        std::error_code error;
        if (fs::is_directory(to_path(path), error)) continue;  // not followed
        return file_item(std::move(path), false, true);
      }
      default:
        return file_item(std::move(path), false, false);
    }
  }
}

}  // namespace corvalin
