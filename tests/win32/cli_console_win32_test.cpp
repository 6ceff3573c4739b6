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

  // Runs corvalin-cli.exe ARGUMENTS with its standard output on `output` and
  // its standard error on `error`; its exit status.
  static DWORD run(const std::string& arguments, HANDLE output, HANDLE error = nullptr) {
    std::wstring line = system_wide("\"" + system_path(CORVALIN_CLI_EXE) + "\" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = error != nullptr ? error : output;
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

// A new console with its screen buffer, which run() can hand to the program.
class ConsoleScreen {
 public:
  ConsoleScreen() {
    ::FreeConsole();
    EXPECT_TRUE(::AllocConsole());
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    handle = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    ::SetConsoleOutputCP(1252);
  }
  ~ConsoleScreen() {
    ::CloseHandle(handle);
    ::FreeConsole();
  }
  ConsoleScreen(const ConsoleScreen&) = delete;
  ConsoleScreen& operator=(const ConsoleScreen&) = delete;

  // A clean screen, the cursor at its start.
  void clear() {
    DWORD filled = 0;
    ::FillConsoleOutputCharacterW(handle, L' ', cells(), {0, 0}, &filled);
    ::SetConsoleCursorPosition(handle, {0, 0});
  }
  [[nodiscard]] std::wstring shown() const {
    std::wstring text(cells(), L'\0');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(handle, text.data(), cells(), {0, 0}, &read);
    text.resize(read);
    return text;
  }

  HANDLE handle = INVALID_HANDLE_VALUE;

 private:
  [[nodiscard]] DWORD cells() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(handle, &info);
    return static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  }
};

TEST_F(CliConsole, NamesShowOnAConsoleWhateverItsCodePage) {
  ConsoleScreen screen;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    screen.clear();
    EXPECT_EQ(run("--sheet \"" + path + "\"", screen.handle), 0u);
    const std::wstring shown = screen.shown();
    const std::wstring name = system_wide(path.substr(path.rfind('\\') + 1));
    EXPECT_NE(shown.find(name), std::wstring::npos) << system_utf8(shown.substr(0, 400));
  }
}

// Messages name files as the output does: characters on a console, with
// standard output elsewhere; the bytes as on Linux into a pipe.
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
    EXPECT_EQ(run("\"" + missing + "\"", nowhere, screen.handle), 1u);
    const std::wstring shown = screen.shown();
    const std::wstring said = system_wide("corvalin-cli: " + missing + ": File not found");
    EXPECT_NE(shown.find(said), std::wstring::npos) << system_utf8(shown.substr(0, 400));
  }
  ::CloseHandle(nowhere);
}

}  // namespace
