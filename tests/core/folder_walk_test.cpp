// The walk's order and its names, on the system's own file names: folders
// depth first, entries in byte order of their UTF-8 names, joined with the
// system's separator. Runs natively and under Wine.
#include "core/folder_walk.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A UTF-8 name as the system's path, as the program's own conversion would give it.
fs::path system_path(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8_of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

TEST(FolderWalk, NamesInAnyScriptInByteOrderJoinedWithTheSystemsSeparator) {
  const fs::path root = fs::temp_directory_path() / "corvalin-folder-walk-test";
  fs::remove_all(root);
  const std::vector<std::string> files = {"b.264",
                                          "A.264",
                                          "\xD0\xBA\xD0\xBE\xD1\x82.264" /* Cyrillic */,
                                          "\xE6\x97\xA5\xE6\x9C\xAC.265" /* Japanese */,
                                          "sub/\xCE\xB1.264" /* Greek */,
                                          "sub/\xF0\x9F\x8E\xAC clip.264" /* emoji */};
  fs::create_directories(root / "sub");
  for (const std::string& file : files) std::ofstream(root / system_path(file)) << "x";

  const std::string base = utf8_of(root);
  const char sep = static_cast<char>(fs::path::preferred_separator);
  corvalin::FolderWalk walk({base});
  std::vector<std::string> found;
  while (const auto item = walk.next()) {
    EXPECT_EQ(item->kind, corvalin::WalkItem::Kind::file) << item->path << ": " << item->message;
    found.push_back(item->path);
  }
  const std::string top = base + sep;
  EXPECT_EQ(found, (std::vector<std::string>{
                       top + "A.264",
                       top + "b.264",
                       top + "sub" + sep + "\xCE\xB1.264",
                       top + "sub" + sep + "\xF0\x9F\x8E\xAC clip.264",
                       top + "\xD0\xBA\xD0\xBE\xD1\x82.264",
                       top + "\xE6\x97\xA5\xE6\x9C\xAC.265",
                   }));
  fs::remove_all(root);
}

}  // namespace
