// Files named in any script, and a path past 260 characters, through the
// roads only Windows has: the system's Open dialog (main and compare
// windows), its folder dialog (File > Open Folder), and `Corvalin.exe NAME` started as Explorer's
// "Open with" starts it. Drops of such names are in tests/window/file_names_behaviour_test.cpp.
// Names are made and read back with the system's own UTF-8 conversion, not
// the program's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/application.hpp"
#include "platform/win32/native.hpp"
#include "ui/CompareForm.hpp"
#include "ui/SheetForm.hpp"
#include "ui/Unit1.hpp"

#include "../named_files.hpp"
#include "drop_files.hpp"
#include "fixture_path.hpp"
#include "long_paths.hpp"
#include "message_pump.hpp"

namespace {

using corvalin_test::long_form;
using corvalin_test::system_utf8;
using corvalin_test::system_wide;
using platform::win32::native;

const std::vector<corvalin_test::NamedFile> named_files = corvalin_test::named_files_with('\\');

// A path of the build as the system writes it (Wine shows the Linux root as Z:).
std::string system_path(std::string path) {
  if (path.front() == '/') path.insert(0, "Z:");
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

std::string scratch() {
  return system_path(CORVALIN_SCRATCH);
}

// A copy of the x264 fixture under the scratch folder; its path as the
// system gives it.
std::string copy_of_fixture(const std::string& folder, const std::string& file) {
  std::string dir = scratch();
  ::CreateDirectoryW(long_form(dir).c_str(), nullptr);
  std::size_t at = 0;
  while (at < folder.size()) {
    const std::size_t end = std::min(folder.find('\\', at), folder.size());
    dir += "\\" + folder.substr(at, end - at);
    ::CreateDirectoryW(long_form(dir).c_str(), nullptr);
    at = end + 1;
  }
  std::string path = dir + "\\" + file;
  EXPECT_TRUE(::CopyFileW(system_wide(corvalin_test::fixture_path("x264-medium.264")).c_str(),
                          long_form(path).c_str(), FALSE))
      << ::GetLastError();
  return path;
}

void remove_scratch() {
  for (const auto& row : named_files) {
    std::string dir = scratch() + (row.folder.empty() ? "" : "\\" + row.folder);
    ::DeleteFileW(long_form(dir + "\\" + row.file).c_str());
    while (dir.size() > scratch().size()) {
      ::RemoveDirectoryW(long_form(dir).c_str());
      dir.resize(dir.rfind('\\'));
    }
  }
  ::RemoveDirectoryW(long_form(scratch()).c_str());
}

std::string title_of(::HWND window) {
  wchar_t text[1024] = {};
  ::InternalGetWindowText(window, text, 1024);
  return system_utf8(text);
}

// The path to type into the next Open dialog; a timer running inside the
// dialog's own message loop types it into the file name box and presses
// Open, as a user does.
std::wstring typed_path;
std::string dialog_title;

BOOL CALLBACK type_into_dialog(::HWND window, LPARAM) {
  wchar_t window_class[32] = {};
  ::GetClassNameW(window, window_class, 32);
  if (std::wstring(window_class) != L"#32770" || !::IsWindowVisible(window)) return TRUE;
  dialog_title = title_of(window);
  // cmb13 is the file name box of the Explorer-style dialog, edt1 the old one's.
  if (!::SetDlgItemTextW(window, 0x47C, typed_path.c_str())) {
    ::SetDlgItemTextW(window, 0x480, typed_path.c_str());
  }
  ::PostMessageW(window, WM_COMMAND, IDOK, 0);
  return FALSE;
}

void CALLBACK answer_dialog(::HWND, UINT, UINT_PTR timer, DWORD) {
  if (!::EnumThreadWindows(::GetCurrentThreadId(), type_into_dialog, 0))
    ::KillTimer(nullptr, timer);
}

// Chooses File > item on the main window with a dialog that will be answered
// with path.
void choose_with_dialog(const std::string& item, const std::string& path) {
  typed_path = system_wide(path);
  dialog_title.clear();
  const HMENU file = ::GetSubMenu(::GetMenu(native(Form1->Handle())), 0);
  for (int i = 0; i < ::GetMenuItemCount(file); ++i) {
    char text[64] = {};
    ::GetMenuStringA(file, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    // The caption as the user reads it: without its access-key mark.
    std::string caption = text;
    std::erase(caption, '&');
    if (caption.rfind(item, 0) != 0) continue;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, answer_dialog);
    ::PostMessageA(native(Form1->Handle()), WM_COMMAND, ::GetMenuItemID(file, i), 0);
    corvalin_test::pump_messages();
    ::KillTimer(nullptr, timer);
    return;
  }
  ADD_FAILURE() << "no File > " << item;
}

BOOL CALLBACK find_list(::HWND child, LPARAM found) {
  wchar_t window_class[32] = {};
  ::GetClassNameW(child, window_class, 32);
  if (std::wstring(window_class) != L"ListBox" && std::wstring(window_class) != L"LISTBOX") {
    return TRUE;
  }
  *reinterpret_cast<::HWND*>(found) = child;
  return FALSE;
}

// The main window's list of entries, in another process.
::HWND list_of(::HWND window) {
  ::HWND list = nullptr;
  ::EnumChildWindows(window, find_list, reinterpret_cast<LPARAM>(&list));
  return list;
}

class FileNamesWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Application().OnException = [this](platform::TObject*, const std::exception& e) {
      errors.push_back(e.what());
    };
    remove_scratch();
  }
  void TearDown() override {
    delete Form1;
    Form1 = nullptr;
    platform::Application().OnException = nullptr;
    remove_scratch();
  }
  std::vector<std::string> errors;
};

TEST_F(FileNamesWin32, OpenDialogLoadsTheFileAndTheCaptionNamesIt) {
  Form1 = new TForm1();
  Form1->Show();
  corvalin_test::pump_messages();
  for (const auto& row : named_files) {
    // Wine's dialog (8.0) faults on a typed name past MAX_PATH, inside its own
    // code; the system's dialog box takes no longer name either.
    if (!row.folder.empty()) continue;
    SCOPED_TRACE(row.name);
    const std::string path = copy_of_fixture(row.folder, row.file);
    choose_with_dialog("Open...", path);
    EXPECT_EQ(dialog_title, "Open");
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(title_of(native(Form1->Handle())), "Corvalin 0.5 - " + row.file);
    EXPECT_EQ(Form1->lb1->Count(), 47);
    Form1->lb1->Clear();
  }
}

TEST_F(FileNamesWin32, CompareWithDialogNamesTheOtherFile) {
  Form1 = new TForm1();
  Form1->Show();
  corvalin_test::pump_messages();
  const auto& row = named_files[0];
  const std::string path = copy_of_fixture(row.folder, row.file);
  choose_with_dialog("Compare With...", path);
  EXPECT_EQ(dialog_title, "Compare With");
  EXPECT_EQ(errors, std::vector<std::string>{});
  ASSERT_TRUE(Form1->CompareForm1);
  EXPECT_NE(title_of(native(Form1->CompareForm1->Handle())).find(" / " + row.file),
            std::string::npos)
      << title_of(native(Form1->CompareForm1->Handle()));
}

// The folder dialog (the Vista one, which Wine has too) answered with a
// folder named in any script: the sheet reads that folder, not one whose name
// lost its characters on the way.
TEST_F(FileNamesWin32, OpenFolderDialogScansTheFolder) {
  Form1 = new TForm1();
  Form1->Show();
  corvalin_test::pump_messages();
  const struct {
    const char* name;
    std::string folder;
  } rows[] = {
      // "Папка видео"
      {"cyrillic",
       "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0 \xD0\xB2\xD0\xB8\xD0\xB4\xD0\xB5\xD0\xBE"},
      // "映像フォルダ"
      {"japanese", "\xE6\x98\xA0\xE5\x83\x8F\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80"},
      // "🎬 clips"
      {"emoji outside the basic plane", "\xF0\x9F\x8E\xAC clips"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string file = copy_of_fixture(row.folder, "clip.264");
    const std::string folder = file.substr(0, file.rfind('\\'));
    choose_with_dialog("Open Folder...", folder);
    EXPECT_EQ(dialog_title, "Open Folder");
    EXPECT_EQ(errors, std::vector<std::string>{});
    ASSERT_TRUE(Form1->SheetForm1);
    TSheetForm& sheet = *Form1->SheetForm1;
    const ULONGLONG start = ::GetTickCount64();
    while ((sheet.Scanning() || sheet.lv1->RowCount() != 1) && ::GetTickCount64() - start < 10000) {
      corvalin_test::pump_messages();
      ::Sleep(2);
    }
    EXPECT_EQ(title_of(native(sheet.Handle())), "Sheet - " + folder);
    EXPECT_EQ(sheet.lv1->RowCount(), 1);
    EXPECT_TRUE(sheet.StatusBar1->SimpleText().starts_with("Done: 1 file, 0 skipped, 0 failed"))
        << sheet.StatusBar1->SimpleText();
    ::DeleteFileW(long_form(file).c_str());
    ::RemoveDirectoryW(long_form(folder).c_str());
  }
}

// The program started with the name on its command line, as "Open with"
// starts it, shows the file's entries under its name.
TEST_F(FileNamesWin32, CommandLineNameLoads) {
  const std::wstring program = system_wide(system_path(CORVALIN_EXE));
  for (const auto& row : named_files) {
    SCOPED_TRACE(row.name);
    const std::string path = copy_of_fixture(row.folder, row.file);
    std::wstring command = L"\"" + program + L"\" \"" + system_wide(path) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                                 nullptr, nullptr, &startup, &started))
        << ::GetLastError();
    const std::wstring caption = system_wide("Corvalin 0.5 - " + row.file);
    ::HWND window = nullptr;
    LRESULT entries = 0;
    for (int tries = 0; tries < 300 && entries == 0; ++tries) {
      ::Sleep(100);
      window = ::FindWindowW(L"CorvalinForm", caption.c_str());
      if (const ::HWND list = window ? list_of(window) : nullptr) {
        entries = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
      }
    }
    EXPECT_NE(window, nullptr) << "no window \"Corvalin 0.5 - " << row.file << "\"";
    EXPECT_EQ(entries, 47);
    if (window) ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(started.hProcess, 30000) != WAIT_OBJECT_0) {
      ::TerminateProcess(started.hProcess, 1);
    }
    DWORD status = 1;
    ::GetExitCodeProcess(started.hProcess, &status);
    EXPECT_EQ(status, 0u);
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
  }
}

}  // namespace
