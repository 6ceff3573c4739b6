// The reader on the Windows file API: what a dropped file gives, and the
// failure codes the window reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../readf_error_code.hpp"
#include "core/parse.hpp"
#include "core/readf.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace fs = std::filesystem;

namespace {

// Puts small files on disk and checks what corvalin::readf gives back for them: the bytes it
// returns, or the system error code a failed read carries. Each test starts with its own folder,
// named after the process id so that test processes running side by side stay apart. The tests
// pass readf the path that write() returns, or the path of a recorded stream, and TearDown deletes
// the folder with what is left in it.
class ReadfWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() / ("corvalin-readf-" + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // Windows refuses to delete a read-only file, and one test leaves such a file behind, so the
    // attributes are reset first.
    for (const auto& entry : fs::directory_iterator(folder_)) {
      ::SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    fs::remove_all(folder_);
  }
  std::string write(const std::string& name, const std::string& bytes) {
    const fs::path path = folder_ / name;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  fs::path folder_;
};

TEST_F(ReadfWin32, ReadsFromOffset107UpToTheStopByte) {
  // The filler takes offsets 0 to 106, so the text starts at 107. The zero byte is kept; 0x80 ends
  // the text, so z is not returned.
  const std::string path = write("a.264", std::string(107, 'h') + "options: a=1" + '\0' + "b\x80z");
  EXPECT_EQ(corvalin::readf(path), std::string("options: a=1") + '\0' + "b");
}

TEST_F(ReadfWin32, RealStreamsGiveTheirSettings) {
  for (const char* name : {"x264-medium.264", "x265-default.265"}) {
    SCOPED_TRACE(name);
    const std::string text = corvalin::readf(std::string(CORVALIN_FIXTURES) + "/" + name);
    EXPECT_FALSE(corvalin::parse(text).items.empty());
    EXPECT_NE(text.find("options: "), std::string::npos);
  }
}

TEST_F(ReadfWin32, ReadOnlyFileLoadsAndStaysUnchanged) {
  const std::string bytes = std::string(107, 'h') + "options: ref=3\x80";
  const std::string path = write("ro.264", bytes);
  ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(corvalin::readf(path), "options: ref=3");
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
}

TEST_F(ReadfWin32, FailuresCarryTheSystemCode) {
  const std::string held = write("held.264", std::string(200, 'h'));
  // Another program holding the file without sharing it.
  const HANDLE holder =
      ::CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // With share mode 0 other opens fail until this handle is closed, which must happen before
  // TearDown deletes the file.
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const struct {
    const char* name;
    std::string path;
    int code;
    std::string message;
  } rows[] = {
      {"missing file", (folder_ / "none.264").string(), 2, ""},
      {"missing folder on the way", (folder_ / "none" / "a.264").string(), 3, ""},
      {"a folder", folder_.string(), 5, "is a folder (use -r)"},
      {"held without sharing", held, ERROR_SHARING_VIOLATION, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin_test::readf_error_code(row.path, row.message), row.code);
  }
  ::CloseHandle(holder);
}

}  // namespace
