#include "core/folder_walk.hpp"

namespace corvalin {

// Windows gives a file's identity only on an open handle; without it every
// name is its own file, and folders are still never entered through links.
std::optional<FileIdentity> file_identity(const std::string&) {
  return std::nullopt;
}

}  // namespace corvalin
