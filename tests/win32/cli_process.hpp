// Test support: corvalin-cli.exe started as a script starts it, with its
// outputs on a pipe or on a console screen that the test reads back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "long_paths.hpp"
#include "system_text.hpp"

namespace corvalin_test {

// A path of the build as the system writes it (Wine shows the Linux root as Z:).
inline std::string system_path(std::string path) {
  if (path.front() == '/') path.insert(0, "Z:");
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

// Runs corvalin-cli.exe ARGUMENTS with its standard output on `output` and
// its standard error on `error` (`output` when none); its exit status.
inline DWORD run_cli(const std::string& arguments, HANDLE output, HANDLE error = nullptr) {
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

struct PipedRun {
  DWORD status;
  std::string out;  // standard output and standard error, as bytes
};

// A run with both outputs into one pipe, which holds all a test's run gives.
inline PipedRun run_piped(const std::string& arguments) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  EXPECT_TRUE(::CreatePipe(&read, &write, &inherit, 1 << 20));
  PipedRun result{run_cli(arguments, write), {}};
  ::CloseHandle(write);
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0)
    result.out.append(buffer, got);
  ::CloseHandle(read);
  return result;
}

// A new console of the test's own, with a screen large enough for every
// output of a test's run.
class ConsoleScreen {
 public:
  ConsoleScreen() {
    ::FreeConsole();
    EXPECT_TRUE(::AllocConsole());
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    handle = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    ::SetConsoleScreenBufferSize(handle, {200, 400});
    // Not a code page that holds any of the names.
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

}  // namespace corvalin_test
