// corvalin-cli.exe started as a script starts it: names in any script on its
// wide command line, its output as bytes (UTF-8) into a pipe, and as
// characters onto a console, read back from the console's screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../named_files.hpp"
#include "cli_process.hpp"

namespace {

using corvalin_test::ConsoleScreen;
using corvalin_test::system_path;
using corvalin_test::system_utf8;
using corvalin_test::system_wide;

std::string scratch() {
  return system_path(CORVALIN_SCRATCH);
}

// Copies of the x264 fixture under names in several scripts.
class CliConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    ::CreateDirectoryW(system_wide(scratch()).c_str(), nullptr);
    const std::string fixture = system_path(CORVALIN_FIXTURES "/x264-medium.264");
    for (const auto& row : corvalin_test::named_files_with('\\')) {
      if (!row.folder.empty()) continue;
      const std::string path = scratch() + "\\" + row.file;
      ASSERT_TRUE(::CopyFileW(system_wide(fixture).c_str(), system_wide(path).c_str(), FALSE));
      files.push_back(path);
    }
  }
  void TearDown() override {
    for (const std::string& path : files) ::DeleteFileW(system_wide(path).c_str());
    ::RemoveDirectoryW(system_wide(scratch()).c_str());
  }

  std::vector<std::string> files;
};

TEST_F(CliConsole, NamesReachAPipeAsUtf8Bytes) {
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const corvalin_test::PipedRun result = corvalin_test::run_piped("--sheet \"" + path + "\"");
    EXPECT_EQ(result.status, 0u);
    // The path cell's backslashes are escaped as on every system; the name is as written.
    const std::string name = path.substr(path.rfind('\\') + 1);
    EXPECT_NE(result.out.find("\\\\" + name + "\tx264\t"), std::string::npos) << result.out;
  }
}

TEST_F(CliConsole, NamesShowOnAConsoleWhateverItsCodePage) {
  ConsoleScreen screen;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    screen.clear();
    EXPECT_EQ(corvalin_test::run_cli("--sheet \"" + path + "\"", screen.handle), 0u);
    const std::wstring shown = screen.shown();
    const std::wstring name = system_wide(path.substr(path.rfind('\\') + 1));
    EXPECT_NE(shown.find(name), std::wstring::npos) << system_utf8(shown.substr(0, 400));
  }
}

// Messages name files as the output does: characters on a console, with
// standard output elsewhere. (Into a pipe they are the bytes the Linux
// command-line tests expect, run against this program.)
TEST_F(CliConsole, MessagesNameFilesOnAConsoleToo) {
  ConsoleScreen screen;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE nowhere = ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       &inherit, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nowhere, INVALID_HANDLE_VALUE);
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::string missing = path + ".gone";
    screen.clear();
    EXPECT_EQ(corvalin_test::run_cli("\"" + missing + "\"", nowhere, screen.handle), 1u);
    const std::wstring shown = screen.shown();
    const std::wstring said = system_wide("corvalin-cli: " + missing + ": File not found");
    EXPECT_NE(shown.find(said), std::wstring::npos) << system_utf8(shown.substr(0, 400));
  }
  ::CloseHandle(nowhere);
}

// A run of many files that lasts past a second shows its progress on a
// console's line, covered with spaces at the end: Wine's console, as Windows'
// before 10, shows an escape to clear a line as it is.
TEST(CliConsoleProgress, TheLineLeavesTheScreenAsItFoundIt) {
  const std::string folder = system_path(CORVALIN_SCRATCH) + "-progress";
  ::CreateDirectoryW(system_wide(folder).c_str(), nullptr);
  const std::string file = folder + "\\a.264";
  ASSERT_TRUE(::CopyFileW(system_wide(system_path(CORVALIN_FIXTURES "/x264-medium.264")).c_str(),
                          system_wide(file).c_str(), FALSE));
  // One file named again and again (each name is read as given), from the
  // folder it is in: over two seconds on one thread under Wine.
  constexpr int count = 5000;  // 30,000 characters, within the command line's 32,767
  std::string arguments = "--source -j 1";
  for (int i = 0; i < count; ++i) arguments += " a.264";
  std::wstring line = system_wide("\"" + system_path(CORVALIN_CLI_EXE) + "\" " + arguments);
  ConsoleScreen screen;
  screen.clear();
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE nowhere = ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = nowhere;
  startup.hStdError = screen.handle;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               system_wide(folder).c_str(), &startup, &process));
  // What the screen held while the files were read.
  const ULONGLONG start = ::GetTickCount64();
  std::wstring during;
  while (::WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT) {
    const std::wstring shown = screen.shown();
    if (shown.find(L" files") != std::wstring::npos) during = shown;
  }
  DWORD status = 99;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(nowhere);
  const ULONGLONG lasted = ::GetTickCount64() - start;
  EXPECT_EQ(status, 0u);
  // The line comes after a second and is redrawn every 100 ms: a run much
  // shorter than that may end before it is seen.
  if (during.empty() && lasted < 1500) {
    std::printf("the run lasted %llu ms: too short to see its progress line\n", lasted);
  } else {
    EXPECT_NE(during.find(L" of " + std::to_wstring(count) + L" files"), std::wstring::npos)
        << system_utf8(during.substr(0, 200));
    EXPECT_EQ(during.find(L'\x1b'), std::wstring::npos) << system_utf8(during.substr(0, 200));
  }
  const std::wstring after = screen.shown();
  EXPECT_EQ(after.find_first_not_of(L' '), std::wstring::npos) << system_utf8(after.substr(0, 200));
  ::DeleteFileW(system_wide(file).c_str());
  ::RemoveDirectoryW(system_wide(folder).c_str());
}

}  // namespace
