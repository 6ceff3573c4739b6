// corvalin-cli.exe started as a script starts it: names in any script on its
// wide command line, its output as bytes (UTF-8) into a pipe, and as
// characters onto a console, read back from the console's screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../named_files.hpp"
#include "system_text.hpp"

namespace {

using corvalin_test::system_utf8;
using corvalin_test::system_wide;

// A path of the build as the system writes it (Wine shows the Linux root as Z:).
std::string system_path(std::string path) {
  if (path.front() == '/') path.insert(0, "Z:");
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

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

  // Runs corvalin-cli.exe ARGUMENTS with its standard output on `output`;
  // its exit status.
  static DWORD run(const std::string& arguments, HANDLE output) {
    std::wstring line = system_wide("\"" + system_path(CORVALIN_CLI_EXE) + "\" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    EXPECT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                 &startup, &process));
    ::WaitForSingleObject(process.hProcess, 60'000);
    DWORD status = 99;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return status;
  }

  std::vector<std::string> files;
};

TEST_F(CliConsole, NamesReachAPipeAsUtf8Bytes) {
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    ASSERT_TRUE(::CreatePipe(&read, &write, &inherit, 1 << 20));
    EXPECT_EQ(run("--sheet \"" + path + "\"", write), 0u);
    ::CloseHandle(write);
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0)
      bytes.append(buffer, got);
    ::CloseHandle(read);
    // The path cell's backslashes are escaped as on every system; the name is as written.
    const std::string name = path.substr(path.rfind('\\') + 1);
    EXPECT_NE(bytes.find("\\\\" + name + "\tx264\t"), std::string::npos) << bytes;
  }
}

TEST_F(CliConsole, NamesShowOnAConsoleWhateverItsCodePage) {
  ::FreeConsole();
  ASSERT_TRUE(::AllocConsole());
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE screen =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE);
  ::SetConsoleOutputCP(1252);
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    // A clean screen, the cursor at its start.
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(screen, &info);
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    DWORD filled = 0;
    ::FillConsoleOutputCharacterW(screen, L' ', cells, {0, 0}, &filled);
    ::SetConsoleCursorPosition(screen, {0, 0});
    EXPECT_EQ(run("--sheet \"" + path + "\"", screen), 0u);
    std::wstring shown(cells, L'\0');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(screen, shown.data(), cells, {0, 0}, &read);
    shown.resize(read);
    const std::wstring name = system_wide(path.substr(path.rfind('\\') + 1));
    EXPECT_NE(shown.find(name), std::wstring::npos) << system_utf8(shown.substr(0, 400));
  }
  ::CloseHandle(screen);
  ::FreeConsole();
}

}  // namespace
