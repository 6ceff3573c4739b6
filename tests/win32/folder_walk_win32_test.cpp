// The folder walk on Windows' own file system: folders deeper than the 260
// characters the plain calls take, walked alike on every run, and a file
// with several hard links read once. Trees are made with the system's wide
// calls in the long form, not through the code under test.
#include "core/folder_walk.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "long_paths.hpp"
#include "system_text.hpp"

namespace {

using corvalin::WalkItem;
using corvalin_test::long_form;
using corvalin_test::system_utf8;
using corvalin_test::system_wide;

// A scratch folder under the system's temporary folder, removed with all it
// holds when the test ends.
class Scratch {
 public:
  explicit Scratch(const std::string& name) {
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temp);
    root_ = system_utf8(temp) + name;
    corvalin_test::remove_tree(long_form(root_));
    ::CreateDirectoryW(long_form(root_).c_str(), nullptr);
  }
  ~Scratch() { corvalin_test::remove_tree(long_form(root_)); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  [[nodiscard]] const std::string& root() const { return root_; }
  void folder(const std::string& path) const {
    EXPECT_TRUE(::CreateDirectoryW(long_form(root_ + "\\" + path).c_str(), nullptr)) << path;
  }
  void file(const std::string& path) const {
    const HANDLE file = ::CreateFileW(long_form(root_ + "\\" + path).c_str(), GENERIC_WRITE, 0,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    ::WriteFile(file, "x", 1, &written, nullptr);
    ::CloseHandle(file);
  }

 private:
  std::string root_;
};

std::vector<WalkItem> walk(const std::string& root) {
  corvalin::FolderWalk walk({root});
  std::vector<WalkItem> items;
  while (auto item = walk.next()) items.push_back(std::move(*item));
  return items;
}

TEST(FolderWalkWin32, APathPast300CharactersGivesEveryFileOnceAndAlikeOnEveryRun) {
  const Scratch scratch("corvalin-walk-deep");
  // Five folders of 60 characters, a file in each, the deepest past 300
  // characters under any temporary folder.
  std::vector<std::string> expected;
  std::string folder;
  for (int depth = 0; depth < 5; ++depth) {
    folder += (depth ? "\\" : "") + std::string(60, static_cast<char>('a' + depth));
    scratch.folder(folder);
    const std::string file = folder + "\\\xE5\x8B\x95\xE7\x94\xBB.264";  // Japanese
    scratch.file(file);
    expected.push_back(scratch.root() + "\\" + file);
  }
  ASSERT_GT(expected.back().size(), 300u);
  // Entries go in byte order of their names, and each subfolder's sorts
  // before the file beside it: the deepest file comes first.
  std::vector<std::string> in_order(expected.rbegin(), expected.rend());
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE(run);
    std::vector<std::string> found;
    for (const WalkItem& item : walk(scratch.root())) {
      EXPECT_EQ(item.kind, WalkItem::Kind::file) << item.path << ": " << item.message;
      found.push_back(item.path);
    }
    EXPECT_EQ(found, in_order);
  }
}

TEST(FolderWalkWin32, AFileWithSeveralHardLinksIsReadOnce) {
  const Scratch scratch("corvalin-walk-links");
  scratch.file("a.264");
  scratch.file("d.264");
  for (const char* link : {"b.264", "c.264"}) {
    ASSERT_TRUE(::CreateHardLinkW(long_form(scratch.root() + "\\" + link).c_str(),
                                  long_form(scratch.root() + "\\a.264").c_str(), nullptr))
        << ::GetLastError();
  }
  std::vector<WalkItem::Kind> kinds;
  for (const WalkItem& item : walk(scratch.root())) kinds.push_back(item.kind);
  EXPECT_EQ(kinds, (std::vector<WalkItem::Kind>{WalkItem::Kind::file, WalkItem::Kind::repeated,
                                                WalkItem::Kind::repeated, WalkItem::Kind::file}));
}

}  // namespace
