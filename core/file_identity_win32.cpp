#include <windows.h>

#include "core/folder_walk.hpp"
#include "core/long_path_win32.hpp"

namespace corvalin {

// Windows gives a file's identity on an open handle only: the volume's serial
// number and the file's index on it, which every hard link shares. Opened
// without access to the contents (folders too), so nothing is read and no
// file is held from others.
std::optional<FileIdentity> file_identity(const std::string& path) {
  const HANDLE file = ::CreateFileW(system_path(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = ::GetFileInformationByHandle(file, &information) != 0;
  ::CloseHandle(file);
  if (!known) return std::nullopt;
  FileIdentity identity;
  identity.device = information.dwVolumeSerialNumber;
  identity.inode =
      static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
  identity.links = information.nNumberOfLinks;
  identity.folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return identity;
}

}  // namespace corvalin
