// Files named in any script, and a path longer than the 260 characters the
// Windows calls take without the "\\?\" form: on every backend a drop loads
// them as any other file and the caption names them as they are written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../named_files.hpp"
#include "platform/application.hpp"
#include "ui/Unit1.hpp"
#include "window_driver.hpp"

namespace {

namespace window = corvalin_test::window;
namespace fs = std::filesystem;

// Paths here are UTF-8 bytes, as the window holds them; std::filesystem takes
// them as UTF-8 only through u8string.
fs::path from_utf8(const std::string& bytes) {
  return fs::path(std::u8string(bytes.begin(), bytes.end()));
}
std::string utf8_of(const fs::path& path) {
  const std::u8string bytes = path.u8string();
  return {bytes.begin(), bytes.end()};
}

const std::vector<corvalin_test::NamedFile> named_files = corvalin_test::named_files_with('/');

class FileNames : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Application().OnException = [this](platform::TObject*, const std::exception& e) {
      errors.push_back(e.what());
    };
    clear_scratch();
    window::open();
  }
  void TearDown() override {
    window::close();
    platform::Application().OnException = nullptr;
    clear_scratch();
  }

  // The deep folders go from the bottom up, one by one: the Windows runtime
  // under std::filesystem cannot list a folder past 260 characters.
  void clear_scratch() const {
    std::error_code ignored;
    for (const auto& row : named_files) {
      if (row.folder.empty()) continue;
      fs::path at = scratch / from_utf8(row.folder);
      fs::remove(at / from_utf8(row.file), ignored);
      for (; at != scratch; at = at.parent_path()) fs::remove(at, ignored);
    }
    fs::remove_all(scratch);
  }

  // A copy of the x264 fixture at folder/file under the scratch folder, as
  // the system writes its path.
  std::string copy_of_fixture(const std::string& folder, const std::string& file) const {
    const fs::path dir = folder.empty() ? scratch : scratch / from_utf8(folder);
    fs::create_directories(dir);
    fs::copy_file(from_utf8(CORVALIN_FIXTURES "/x264-medium.264"), dir / from_utf8(file));
    return window::system_path(utf8_of(dir / from_utf8(file)));
  }

  const fs::path scratch = from_utf8(CORVALIN_SCRATCH "/file-names");
  std::vector<std::string> errors;
};

TEST_F(FileNames, DropLoadsTheFileAndTheCaptionNamesIt) {
  for (const auto& row : named_files) {
    SCOPED_TRACE(row.name);
    const std::string path = copy_of_fixture(row.folder, row.file);
    if (!row.folder.empty()) {
      EXPECT_GT(path.size(), 260u);
    }
    window::drop({path});
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(window::caption(), "Corvalin 0.5 - " + row.file);
    const std::vector<std::string> shown = window::entries();
    ASSERT_EQ(shown.size(), 47u);
    EXPECT_EQ(shown.front(), "cabac=1 ");
    EXPECT_EQ(Form1->fd1->Files(), std::vector<std::string>{path});
  }
}

// The file's name survives a failure too: the status line names the file
// that could not be read, the error is the reader's, and the caption keeps
// naming what is shown.
TEST_F(FileNames, FailingDropNamesTheMissingFile) {
  const std::string name = "\xD0\x9D\xD0\xB5\xD1\x82 \xF0\x9F\x8E\xAC.264";
  fs::create_directories(scratch);
  window::drop({window::system_path(utf8_of(scratch / from_utf8(name)))});
  EXPECT_EQ(errors, std::vector<std::string>{"File not found"});
  EXPECT_EQ(window::status(), "Could not read " + name + ": File not found");
  EXPECT_EQ(window::caption(), "Corvalin 0.5");
}

}  // namespace
