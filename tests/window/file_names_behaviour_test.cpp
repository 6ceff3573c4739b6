// Files named in any script, and a path longer than the 260 characters the
// Windows calls take without the "\\?\" form: on every backend a drop loads
// them as any other file, and the caption, the status line, the sheet and the
// compare window name them as they are written, in what they show and copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../named_files.hpp"
#include "compare_driver.hpp"
#include "core/sheet.hpp"
#include "platform/application.hpp"
#include "platform/open_dialog.hpp"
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
    platform::SetDialogHook({});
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

// The status line names the file as it is written: one without settings,
// and one whose settings text is cut, after its own status.
TEST_F(FileNames, StatusLineNamesAFileWithoutSettings) {
  for (const auto& row : named_files) {
    SCOPED_TRACE(row.name);
    window::drop({copy_of_fixture(row.folder, row.file, "x265-noinfo.265")});
    EXPECT_EQ(window::status(), "No encoder settings in " + row.file +
                                    " (HEVC video; nothing in it names the encoder)");
    EXPECT_EQ(window::shown_text(*Form1->StatusBar1), window::status());
  }
}

TEST_F(FileNames, StatusLineNamesAFileWhoseSettingsAreCut) {
  std::string options = "x264 - options:";
  while (options.size() < 65536 + 40) options += " a=1";
  options.resize(65536 + 40);
  for (const auto& row : named_files) {
    SCOPED_TRACE(row.name);
    const fs::path dir = row.folder.empty() ? scratch : scratch / from_utf8(row.folder);
    fs::create_directories(dir);
    std::ofstream(dir / from_utf8(row.file), std::ios::binary)
        << std::string(107, 'x') << options << '\x80';
    window::drop({window::system_path(utf8_of(dir / from_utf8(row.file)))});
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_TRUE(window::status().ends_with(" - settings text of " + row.file +
                                           " cut at 65536 bytes (40 bytes not shown)"))
        << window::status();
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

// A path too wide for its column loses its start where the list cuts it,
// never half of a character beyond U+FFFF: the cell is the path or an
// ellipsis and an end of it, and the tip of a cut cell is the whole path.
// The names' ends differ, so the cut falls at both halves of a character's
// two UTF-16 units.
TEST_F(FileNames, ACutPathCellKeepsWholeCharacters) {
  std::string clappers;
  for (int i = 0; i < 50; ++i) clappers += "\xF0\x9F\x8E\xAC";  // "🎬"
  std::vector<std::string> paths;
  for (const char* end : {".264", "x.264", "xx.264", "xxx.264"}) {
    paths.push_back(copy_of_fixture("", clappers + end));
  }
  Form1->OpenFolder(window::system_path(utf8_of(scratch)));
  ASSERT_NE(Form1->SheetForm1, nullptr);
  TSheetForm& sheet = *Form1->SheetForm1;
  ASSERT_TRUE(window::run_until([&] {
    return !sheet.Scanning() && sheet.lv1->RowCount() == static_cast<int>(paths.size());
  })) << sheet.lv1->RowCount();
  for (int r = 0; r < sheet.lv1->RowCount(); ++r) {
    const std::string cell = window::shown_cell(*sheet.lv1, r, corvalin::sheet_column::path);
    std::string end = cell;
    for (const std::string ellipsis : {"...", "\xE2\x80\xA6"}) {
      if (end.starts_with(ellipsis)) end.erase(0, ellipsis.size());
    }
    const auto ends_so = [&end](const std::string& path) { return path.ends_with(end); };
    EXPECT_EQ(std::count_if(paths.begin(), paths.end(), ends_so), 1) << cell;
    // The tip of a cut cell gives the whole path.
    const auto whole = std::find_if(paths.begin(), paths.end(), ends_so);
    if (whole != paths.end()) {
      EXPECT_EQ(window::cell_tip(*sheet.lv1, r), cell == *whole ? "" : *whole);
    }
  }
}

// The lines of a copied sheet: its headings, then one row per line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string line = text.substr(at, end - at);
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// File > Open Folder of a folder named in any script (the system's dialog
// answered through the platform's hook): the sheet's caption and status line
// name it, the cells give its files' paths, the headings are the sheet's, a
// filter typed in any script keeps the rows it is part of, and Copy gives
// those rows' whole paths as Unicode text; Enter opens a row's file in the
// main window.
TEST_F(FileNames, OpenFolderOfAFolderNamedInAnyScript) {
  // "Пример.264", "Пример 🎬.264", "動画.264", "clip.264".
  const std::string example = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80";
  const std::string clapper = "\xF0\x9F\x8E\xAC";
  const std::string video = "\xE5\x8B\x95\xE7\x94\xBB";
  const std::vector<std::string> files = {example + ".264", example + " " + clapper + ".264",
                                          video + ".264", "clip.264"};
  const struct {
    const char* name;
    std::string folder;
  } folders[] = {
      // "Папка видео"
      {"cyrillic",
       "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0 "
       "\xD0\xB2\xD0\xB8\xD0\xB4\xD0\xB5\xD0\xBE"},
      // "映像フォルダ"
      {"japanese", "\xE6\x98\xA0\xE5\x83\x8F\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80"},
      // "🎞 clips"
      {"emoji outside the basic plane", "\xF0\x9F\x8E\x9E clips"},
  };
  const struct {
    const char* name;
    std::string typed;
    std::vector<std::string> kept;
  } filters[] = {
      {"cyrillic", example, {files[0], files[1]}},
      {"japanese", video, {files[2]}},
      {"emoji outside the basic plane", clapper, {files[1]}},
  };
  for (const auto& folder : folders) {
    SCOPED_TRACE(folder.name);
    for (const std::string& file : files) (void)copy_of_fixture(folder.folder, file);
    const std::string chosen = window::system_path(utf8_of(scratch / from_utf8(folder.folder)));
    std::vector<std::string> asked;
    platform::SetDialogHook([&](const std::string& title) -> std::optional<std::string> {
      asked.push_back(title);
      return chosen;
    });
    window::choose("File", "Open Folder...");
    EXPECT_EQ(asked, std::vector<std::string>{"Open Folder"});
    ASSERT_NE(Form1->SheetForm1, nullptr);
    TSheetForm& sheet = *Form1->SheetForm1;
    ASSERT_TRUE(window::run_until([&] {
      return !sheet.Scanning() && sheet.lv1->RowCount() == static_cast<int>(files.size());
    })) << window::shown_text(*sheet.StatusBar1);
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(window::shown_text(sheet), "Sheet - " + chosen);
    EXPECT_TRUE(
        window::shown_text(*sheet.StatusBar1).starts_with("Done: 4 files, 0 skipped, 0 failed"))
        << window::shown_text(*sheet.StatusBar1);
    EXPECT_EQ(window::headings(*sheet.lv1), corvalin::column_names(corvalin::sheet_columns({})));
    std::multiset<std::string> names;
    for (int r = 0; r < sheet.lv1->RowCount(); ++r) {
      const std::string cell = window::shown_cell(*sheet.lv1, r, corvalin::sheet_column::path);
      for (const std::string& file : files) {
        if (cell.ends_with(file)) names.insert(file);
      }
    }
    EXPECT_EQ(names, std::multiset<std::string>(files.begin(), files.end()));

    for (const auto& filter : filters) {
      SCOPED_TRACE(filter.name);
      sheet.Edit1->SetText("");
      window::run_until([&] { return sheet.lv1->RowCount() == static_cast<int>(files.size()); });
      window::type_text(*sheet.Edit1, filter.typed);
      EXPECT_EQ(window::shown_text(*sheet.Edit1), filter.typed);
      window::run_until(
          [&] { return sheet.lv1->RowCount() == static_cast<int>(filter.kept.size()); });
      EXPECT_EQ(sheet.lv1->RowCount(), static_cast<int>(filter.kept.size()));
      window::set_clipboard("");
      sheet.Button1->Click();
      window::run_until([] { return !window::unicode_clipboard().empty(); });
      const std::vector<std::string> copied = lines_of(window::unicode_clipboard());
      ASSERT_EQ(copied.size(), filter.kept.size() + 1) << window::unicode_clipboard();
      EXPECT_TRUE(copied[0].starts_with("path\t")) << copied[0];
      std::set<std::string> paths;
      for (std::size_t i = 1; i < copied.size(); ++i) {
        paths.insert(copied[i].substr(0, copied[i].find('\t')));
      }
      // A cell of the tab rows writes a backslash as two.
      std::set<std::string> wanted;
      for (const std::string& file : filter.kept) {
        std::string cell;
        for (const char c :
             window::system_path(utf8_of(scratch / from_utf8(folder.folder) / from_utf8(file)))) {
          cell += c == '\\' ? "\\\\" : std::string(1, c);
        }
        wanted.insert(cell);
      }
      EXPECT_EQ(paths, wanted);
    }
    // Enter on the row the last filter kept opens that file in the main window.
    const unsigned before = Form1->Document().Generation();
    sheet.lv1->SetSelected(0);
    sheet.lv1->SetFocus();
    window::press_enter(*sheet.lv1);
    EXPECT_TRUE(window::run_until([&] { return Form1->Document().Generation() != before; }));
    EXPECT_EQ(window::caption(), "Corvalin 0.5 - " + filters[std::size(filters) - 1].kept[0]);
    EXPECT_EQ(window::entries().size(), 47u);
    // The next folder opens in the same window, which keeps its filter.
    sheet.Edit1->SetText("");
  }
}

// The compare window's headings name both files, and its Copy too.
TEST_F(FileNames, CompareWindowNamesBothFiles) {
  const struct {
    const char* name;
    std::size_t a;
    std::size_t b;
  } pairs[] = {
      {"cyrillic and japanese", 0, 2},
      {"emoji and a path past 260 characters", 3, 4},
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.name);
    const auto& a = named_files[pair.a];
    const auto& b = named_files[pair.b];
    Form1->OpenFile(copy_of_fixture(a.folder, a.file));
    Form1->CompareWith(copy_of_fixture(b.folder, b.file, "x264-slow.264"));
    ASSERT_NE(Form1->CompareForm1, nullptr);
    window::run_until([] { return !Form1->CompareForm1->Loading(); });
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(compare::headings(), (std::vector<std::string>{"", "Parameter", a.file, b.file}));
    EXPECT_EQ(compare::caption(), "Compare - " + a.file + " / " + b.file);
    window::set_clipboard("");
    compare::click_copy();
    window::run_until([] { return !window::unicode_clipboard().empty(); });
    const std::string copied = window::unicode_clipboard();
    EXPECT_NE(copied.find(a.file), std::string::npos) << copied;
    EXPECT_NE(copied.find(b.file), std::string::npos) << copied;
    EXPECT_EQ(copied.substr(0, copied.find('\n') + 1),
              "parameter\t" + a.file + "\t" + b.file + "\r\n");
  }
}

}  // namespace
