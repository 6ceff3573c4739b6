/*
 * Checks readf, which takes the settings text out of a stream file: it starts at offset 107 and
 * ends in front of the first byte 0x80, at the end of the file or at settings_text_limit. Most
 * tests write their files into a temporary folder; one reads two real streams from the fixtures.
 * The failing paths are held to an error code and a message, and the last test makes sure that
 * reading leaves the file's content, modification time and mode as they were.
 */
#include "core/readf.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../readf_error_code.hpp"
#include "core/io_error.hpp"
#include "core/parse.hpp"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// The destructor removes the folder with its contents, also when an ASSERT leaves the test early.
// A copy would remove the same folder a second time, so objects stay local to their test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "corvalin-readf-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it gets the string's own buffer
    // rather than a constant.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  [[nodiscard]] fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// The stream is a temporary that closes at the end of its statement, so the bytes are in the file
// before the path is handed on.
std::string write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file whose bytes from offset 107 on are tail.
std::string at_offset(const std::string& tail) {
  return std::string(107, 'h') + tail;
}

}  // namespace

// Some literals are split behind \x80 because a following letter such as a, b or c would be read
// as a further hex digit. The s suffix keeps bytes 0 that a plain C string would end at.
TEST(Readf, KeepsTheBytesInFrontOfTheFirstStopByte) {
  const struct {
    const char* name;
    // Sizes count from offset 107: 2047 bytes and the stop byte fill a block of 2048 exactly, and
    // 3000 run into the next one. With 106 bytes of 0x80 in front, "x" sits at offset 106 and the
    // text begins at "y". The row of 70000 bytes needs settings_text_limit to be no larger than
    // that.
    std::string file;
    std::string expected;
  } cases[] = {
      {"stop byte first",
       at_offset("\x80"
                 "abc"),
       ""},
      {"byte 0 before the stop byte stays",
       at_offset("ab\0\x80"
                 "c"s),
       "ab\0"s},
      {"0x7f and 0x81..0xff stay", at_offset("\x7f\x81\xfe\xff\x80"), "\x7f\x81\xfe\xff"},
      {"second stop byte changes nothing",
       at_offset("a\x80"
                 "b\x80"),
       "a"},
      {"bytes in front of offset 107 unused", std::string(106, '\x80') + "xy\x80", "y"},
      {"file of 107 bytes", std::string(107, 'a'), ""},
      {"file shorter than 107 bytes", "abc", ""},
      {"empty file", "", ""},
      {"no stop byte before the end", at_offset("abc"), "abc"},
      {"stop byte at the last byte of the first block", at_offset(std::string(2047, 'a') + "\x80"),
       std::string(2047, 'a')},
      {"text longer than one block",
       at_offset(std::string(3000, 'b') + "\x80"
                                          "c"),
       std::string(3000, 'b')},
      {"full first block and end of file", at_offset(std::string(2048, 'c')),
       std::string(2048, 'c')},
      {"no stop byte within the limit", at_offset(std::string(70000, 'd') + "\x80"),
       std::string(corvalin::settings_text_limit, 'd')},
  };
  TempDir dir;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // One file name serves all rows, since opening it for writing drops the bytes of the row
    // before.
    const std::string path = write_file(dir / "stream.bin", row.file);
    EXPECT_EQ(corvalin::readf(path), row.expected);
  }
}

TEST(Readf, RealStreamsGiveTheirWholeSettings) {
  const std::string fixtures = CORVALIN_FIXTURES;
  const std::string x264 = corvalin::readf(fixtures + "/x264-medium.264");
  EXPECT_NE(x264.find("options: cabac=1 "), std::string::npos);
  EXPECT_EQ(x264.back(), '\0') << "x264 ends its text in byte 0 before the stop byte";
  const auto x264_items = corvalin::parse(x264).items;
  // The byte 0 in front of the stop byte stays in the last item, and parse puts the closing space
  // behind it.
  EXPECT_EQ(x264_items[x264_items.size() - 1], "aq=1:1.00\0 "s);

  // x265's default string is over 2,200 bytes: one 2048-byte block would cut it.
  const std::string x265 = corvalin::readf(fixtures + "/x265-default.265");
  // Keeps the fixture fit for its purpose: a text within one block could not show that reading
  // goes on after the first.
  EXPECT_GT(x265.size(), corvalin::read_block_size);
  const auto x265_items = corvalin::parse(x265).items;
  EXPECT_EQ(x265_items[x265_items.size() - 1], "no-vbv-live-multi-pass ");
}

TEST(Readf, FailuresCarryTheCodeAndItsMessage) {
  TempDir dir;
  const std::string file = write_file(dir / "a.264", at_offset("a\x80"));
  const std::string fifo = (dir / "pipe.264").string();
  // Opening a FIFO for reading normally waits for a writer, and none comes here, so a wrong open
  // would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string loop = (dir / "loop.264").string();
  // The link points to its own name in the same folder, so following it never ends.
  ASSERT_EQ(::symlink("loop.264", loop.c_str()), 0);
  // The code is the system's, as the window reports it; the message says
  // what happened where the code's own would send the user the wrong way.
  const struct {
    const char* name;
    std::string path;
    // 2 is a file missing from an existing folder, 3 a path that cannot be followed to its end,
    // and 5 something that is there but is no regular file.
    int code;
    std::string message;
  } cases[] = {
      {"missing file", (dir / "gone.264").string(), 2, ""},
      {"missing folder on the way", (dir / "gone" / "a.264").string(), 3, ""},
      {"file used as a folder", file + "/a.264", 3, ""},
      {"name too long", (dir / std::string(300, 'n')).string(), 3, ""},
      {"symbolic link loop", loop, 3, "symbolic link loop"},
      {"folder", (dir / "").string(), 5, "is a folder (use -r)"},
      {"fifo fails instead of blocking", fifo, 5, "is a FIFO"},
      {"terminal-like device", "/dev/null", 5, "is not a regular file"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin_test::readf_error_code(row.path, row.message), row.code);
  }
  EXPECT_EQ(corvalin::io_error_message(5), "File access denied");
  // A code without words of its own is shown by its number.
  EXPECT_EQ(corvalin::io_error_message(32), "I/O error 32");
}

TEST(Readf, ReadOnlyFileLoadsAndNoFileIsChanged) {
  TempDir dir;
  const std::string bytes = at_offset("ref=3\0\x80tail"s);
  const std::string path = write_file(dir / "ro.264", bytes);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  // Taken after the chmod, which itself changes the mode that is compared below.
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);

  EXPECT_EQ(corvalin::readf(path), "ref=3\0"s);

  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(read_file(path), bytes);
  // The access time is left out, since reading a file may change it.
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_mode, before.st_mode);
}
