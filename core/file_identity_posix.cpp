/*
 * Identifies a file by device and inode; stat follows links, so a symbolic link yields its
 * target's identity, and nullopt when dangling.
 */
#include <sys/stat.h>

#include "core/folder_walk.hpp"

namespace corvalin {

std::optional<FileIdentity> file_identity(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino),
                      static_cast<std::uint64_t>(info.st_nlink), S_ISDIR(info.st_mode)};
}

}  // namespace corvalin
