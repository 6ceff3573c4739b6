// The files of a collection in a fixed order: the paths given, each folder
// among them walked depth first, its entries in byte order of their names.
// corvalin-cli -r and the window's sheet read the files in this order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace corvalin {

// What identifies a file on its device, and how many names it has.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t links = 1;
  bool folder = false;
  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode;
  }
};
// The identity of what path names, following symbolic links; nullopt when it
// cannot be looked at or the system gives none.
[[nodiscard]] std::optional<FileIdentity> file_identity(const std::string& path);

struct WalkItem {
  enum class Kind {
    file,          // read it
    repeated,      // a file already given under another name: count it, do not read it
    folder_error,  // a folder that could not be listed; message says why
  };
  Kind kind = Kind::file;
  std::string path;
  // Given by the user rather than found in a folder: reported whatever it holds.
  bool named = false;
  std::string message;
};

// Symbolic links to folders met in a walk are not followed (a named one is);
// a link to a file is a file, unless the file it names lies inside a walked
// folder, where the walk meets it under its own name. A file reached again,
// through a hard link, a link, or a folder named twice, comes as repeated.
// Memory: the names of the folders on the way down, and the identities of
// folders and of files with several names or reached through a link; not
// one entry per file.
class FolderWalk {
 public:
  // Without walk_folders every root is one file item, read as given (a
  // folder then fails as a file does), repeats included.
  explicit FolderWalk(std::vector<std::string> roots, bool walk_folders = true);
  ~FolderWalk();
  FolderWalk(const FolderWalk&) = delete;
  FolderWalk& operator=(const FolderWalk&) = delete;

  // The next item; nullopt at the end.
  [[nodiscard]] std::optional<WalkItem> next();

  struct Entry;  // a name in a folder's listing

 private:
  struct Level;
  struct IdentityHash {
    std::size_t operator()(const FileIdentity& id) const {
      return std::hash<std::uint64_t>{}(id.inode * 31 + id.device);
    }
  };

  // A folder to walk: its level, or a folder_error item.
  std::optional<WalkItem> enter(const std::string& path);
  // A file met in a folder or named: file or repeated.
  WalkItem file_item(std::string path, bool named, bool through_link);
  [[nodiscard]] bool inside_walked(const std::string& path) const;

  std::vector<std::string> roots_;
  bool walk_folders_ = true;
  std::size_t next_root_ = 0;
  std::vector<Level> levels_;
  std::vector<std::string> walked_roots_;  // canonical, each ending in a separator
  std::unordered_set<FileIdentity, IdentityHash> seen_;
};

}  // namespace corvalin
