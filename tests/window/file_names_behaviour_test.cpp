// Files named in any script, and a path longer than the 260 characters the
// Windows calls take without the "\\?\" form: on every backend a drop loads
// them as any other file, and the caption, the status line, the sheet and the
// compare window name them as they are written, in what they show and copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../named_files.hpp"
#include "compare_driver.hpp"
#include "core/sheet.hpp"
#include "platform/application.hpp"
#include "ui/CompareForm.hpp"
#include "ui/SheetForm.hpp"
#include "ui/Unit1.hpp"
#include "window_driver.hpp"

namespace {

namespace window = corvalin_test::window;
namespace fs = std::filesystem;
namespace compare = corvalin_test::compare;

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
  std::string copy_of_fixture(const std::string& folder, const std::string& file,
                              const char* fixture = "x264-medium.264") const {
    const fs::path dir = folder.empty() ? scratch : scratch / from_utf8(folder);
    fs::create_directories(dir);
    fs::copy_file(from_utf8(CORVALIN_FIXTURES "/") / fixture, dir / from_utf8(file));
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

// The status line names a file without settings as it is written.
TEST_F(FileNames, StatusLineNamesAFileWithoutSettings) {
  for (const auto& row : named_files) {
    SCOPED_TRACE(row.name);
    window::drop({copy_of_fixture(row.folder, row.file, "x265-noinfo.265")});
    EXPECT_NE(window::status().find(" " + row.file), std::string::npos) << window::status();
  }
}

// The sheet of a folder of such names: the path cells as the control gives
// them, a filter in any script, and Copy.
TEST_F(FileNames, SheetShowsFiltersAndCopiesTheNames) {
  for (const auto& row : named_files) (void)copy_of_fixture(row.folder, row.file);
  Form1->OpenFolder(window::system_path(utf8_of(scratch)));
  ASSERT_NE(Form1->SheetForm1, nullptr);
  TSheetForm& sheet = *Form1->SheetForm1;
  ASSERT_TRUE(window::run_until([&] {
    return !sheet.Scanning() && sheet.lv1->RowCount() == static_cast<int>(named_files.size());
  })) << sheet.lv1->RowCount()
      << " rows, " << sheet.StatusBar1->SimpleText();
  std::vector<std::string> shown;
  for (int r = 0; r < sheet.lv1->RowCount(); ++r) {
    shown.push_back(window::shown_cell(*sheet.lv1, r, corvalin::sheet_column::path));
  }
  // The path column keeps the end of a long path: the file's name is in view.
  for (const auto& row : named_files) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [&](const std::string& cell) { return cell.ends_with(row.file); }),
              1);
  }
  // "Клип": the Cyrillic row only.
  sheet.Edit1->SetText("\xD0\x9A\xD0\xBB\xD0\xB8\xD0\xBF");
  EXPECT_EQ(sheet.Edit1->Text(), "\xD0\x9A\xD0\xBB\xD0\xB8\xD0\xBF");
  window::run_until([&] { return sheet.lv1->RowCount() == 1; });
  ASSERT_EQ(sheet.lv1->RowCount(), 1);
  EXPECT_TRUE(window::shown_cell(*sheet.lv1, 0, corvalin::sheet_column::path)
                  .ends_with(named_files[0].file));
  sheet.Edit1->SetText("");
  window::run_until([&] { return sheet.lv1->RowCount() == static_cast<int>(named_files.size()); });
  window::set_clipboard("");
  sheet.Button1->Click();
  window::run_until([] { return !window::unicode_clipboard().empty(); });
  const std::string copied = window::unicode_clipboard();
  EXPECT_EQ(copied, sheet.ShownText());
  for (const auto& row : named_files) {
    EXPECT_NE(copied.find(row.file), std::string::npos) << row.name;
  }
}

// The compare window's headings name both files, and its Copy too.
TEST_F(FileNames, CompareWindowNamesBothFiles) {
  const auto& cyrillic = named_files[0];
  const auto& japanese = named_files[2];
  Form1->OpenFile(copy_of_fixture(cyrillic.folder, cyrillic.file));
  Form1->CompareWith(copy_of_fixture(japanese.folder, japanese.file, "x264-slow.264"));
  ASSERT_NE(Form1->CompareForm1, nullptr);
  window::run_until([] { return !Form1->CompareForm1->Loading(); });
  EXPECT_EQ(compare::headings(),
            (std::vector<std::string>{"", "Parameter", cyrillic.file, japanese.file}));
  EXPECT_EQ(compare::caption(), "Compare - " + cyrillic.file + " / " + japanese.file);
  window::set_clipboard("");
  compare::click_copy();
  window::run_until([] { return !window::unicode_clipboard().empty(); });
  const std::string copied = window::unicode_clipboard();
  EXPECT_NE(copied.find(cyrillic.file), std::string::npos) << copied;
  EXPECT_NE(copied.find(japanese.file), std::string::npos) << copied;
}

}  // namespace
