// The sheet window on every backend: File > Open Folder's window reads a
// folder on its worker, and its rows sort, filter, open in the main window
// and copy as corvalin-cli --sheet writes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/settings_source.hpp"
#include "core/sheet.hpp"
#include "layout_checks.hpp"
#include "platform/clipboard.hpp"
#include "ui/SheetForm.hpp"
#include "ui/Unit1.hpp"
#include "window_driver.hpp"

namespace {

namespace window = corvalin_test::window;
namespace fs = std::filesystem;
using namespace std::string_literals;

// A folder whose name alone makes its files' paths longer than the path
// column shows, wherever the tests run from.
const std::string deep = "b-a-folder-whose-name-is-long-enough-for-the-column-to-cut";

std::string fixture(const std::string& name) {
  return window::system_path(CORVALIN_FIXTURES "/"s + name);
}

// A folder of copies of fixtures under names that sort otherwise than their
// ref column: a.264 (ref 3), deep/c.264 (ref 5), d.265 (ref 3, x265), and a
// text file that is no stream.
class SheetWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Long enough for the path column to cut it, wherever the build is.
    root = window::system_path(CORVALIN_SCRATCH "/sheet-of-a-folder-with-a-long-name"s);
    folder = fs::path(root);
    fs::remove_all(folder);
    fs::create_directories(folder / deep);
    fs::copy_file(fixture("x264-medium.264"), folder / "a.264");
    fs::copy_file(fixture("x264-slow.264"), folder / deep / "c.264");
    fs::copy_file(fixture("x265-10bit.265"), folder / "d.265");
    std::ofstream(folder / "notes.txt") << "no stream here\n";
    window::open();
  }
  void TearDown() override {
    window::close();
    fs::remove_all(folder);
  }

  TSheetForm& scan(int rows = 3) {
    Form1->OpenFolder(root);
    EXPECT_NE(Form1->SheetForm1, nullptr);
    EXPECT_TRUE(window::run_until([] { return !Form1->SheetForm1->Scanning(); }));
    // The last batch is posted as the worker ends.
    window::run_until([rows] { return Form1->SheetForm1->lv1->RowCount() == rows; });
    return *Form1->SheetForm1;
  }

  // A settings text as x265 writes it, in a file of its own.
  void x265_text(const std::string& name, const std::string& options) {
    std::ofstream(folder / name) << "x265 (build 199) - 3.5+1:[Linux][GCC 12.2.0][64 bit] 8bit - "
                                    "H.265/HEVC codec - Copyright 2013-2018 (c) Multicoreware, "
                                    "Inc - http://x265.org - options: "
                                 << options;
  }

  std::vector<std::string> column(TSheetForm& sheet, std::size_t index) {
    std::vector<std::string> cells;
    for (int row = 0; row < sheet.lv1->RowCount(); ++row) {
      cells.push_back(sheet.lv1->Cell(row, static_cast<int>(index)));
    }
    return cells;
  }

  // As the walk names what it finds: the folder as given, the system's
  // separator, the names.
  std::string path(const std::string& name) const { return window::system_path(root + "/" + name); }

  std::string root;
  fs::path folder;
};

TEST_F(SheetWindow, RowsAppearInWalkOrderWithTheSheetsColumns) {
  TSheetForm& sheet = scan();
  const std::vector<corvalin::SheetColumn> columns = corvalin::sheet_columns({});
  ASSERT_EQ(sheet.lv1->ColumnCount(), static_cast<int>(columns.size()));
  for (std::size_t c = 0; c < columns.size(); ++c) {
    EXPECT_EQ(sheet.lv1->ColumnCaption(static_cast<int>(c)), columns[c].name);
  }
  EXPECT_EQ(column(sheet, corvalin::sheet_column::path),
            (std::vector<std::string>{path("a.264"), path(deep + "/c.264"), path("d.265")}));
  EXPECT_EQ(column(sheet, corvalin::sheet_column::encoder),
            (std::vector<std::string>{"x264", "x264", "x265"}));
  EXPECT_EQ(sheet.StatusBar1->SimpleText().rfind("Done: 3 files, 1 skipped, 0 failed", 0), 0u)
      << sheet.StatusBar1->SimpleText();
  EXPECT_FALSE(sheet.Button2->Enabled()) << "Stop after Done";
}

// As text, "320x240" would sort in front of "64x64" and "60" behind "250".
TEST_F(SheetWindow, SizesAndNumbersSortByValueAndTheHeadingShowsTheSort) {
  x265_text("r1.txt", "input-res=320x240 keyint=60");
  x265_text("r2.txt", "input-res=64x48 keyint=250");
  TSheetForm& sheet = scan(5);
  EXPECT_EQ(window::sort_mark(*sheet.lv1).column, -1);
  const int resolution = static_cast<int>(corvalin::sheet_column::resolution);
  sheet.lv1->ClickColumn(resolution);
  window::run_until([&] { return window::sort_mark(*sheet.lv1).column == resolution; });
  std::vector<std::string> sizes = column(sheet, corvalin::sheet_column::resolution);
  ASSERT_EQ(sizes.size(), 5u);
  EXPECT_EQ(sizes.front(), "64x48");
  EXPECT_EQ(sizes.back(), "320x240");
  EXPECT_EQ(window::sort_mark(*sheet.lv1).column, resolution);
  EXPECT_TRUE(window::sort_mark(*sheet.lv1).ascending);
  sheet.lv1->ClickColumn(resolution);
  window::run_until([&] { return !window::sort_mark(*sheet.lv1).ascending; });
  EXPECT_EQ(column(sheet, corvalin::sheet_column::resolution).front(), "320x240");
  EXPECT_EQ(window::sort_mark(*sheet.lv1).column, resolution);
  EXPECT_FALSE(window::sort_mark(*sheet.lv1).ascending);

  const int keyint = static_cast<int>(corvalin::sheet_column::keyint);
  sheet.lv1->ClickColumn(keyint);
  window::run_until([&] { return window::sort_mark(*sheet.lv1).column == keyint; });
  EXPECT_EQ(column(sheet, corvalin::sheet_column::keyint).front(), "60");
  EXPECT_EQ(window::sort_mark(*sheet.lv1).column, keyint);
}

// Rows of one folder differ at the end of their paths: the list cuts a long
// path at its start, and what it reads back and copies stays whole.
TEST_F(SheetWindow, ALongPathKeepsItsFileNameInView) {
  TSheetForm& sheet = scan();
  const std::string whole = path(deep + "/c.264");
  ASSERT_GT(whole.size(), 60u) << "too short to be cut: " << whole;
  EXPECT_EQ(sheet.lv1->Cell(1, corvalin::sheet_column::path), whole);
  const std::string shown = window::shown_cell(*sheet.lv1, 1, corvalin::sheet_column::path);
  EXPECT_LT(shown.size(), whole.size()) << shown;
  EXPECT_TRUE(shown.ends_with("c.264")) << shown;
  EXPECT_FALSE(shown.starts_with(whole.substr(0, 3))) << "an ellipsis in front: " << shown;
  EXPECT_EQ(window::shown_cell(*sheet.lv1, 1, corvalin::sheet_column::encoder), "x264");
}

// At any scale: 900 by 480 at 96 dpi is wider than the test screen at twice
// that, and than Qt's offscreen screen at any.
TEST_F(SheetWindow, OpensWithinTheScreensWorkArea) {
  TSheetForm& sheet = scan();
  const window::Rect work = window::work_area(sheet);
  const window::Rect frame = window::frame_of(sheet);
  EXPECT_GE(frame.left, work.left);
  EXPECT_GE(frame.top, work.top);
  EXPECT_LE(frame.right, work.right);
  EXPECT_LE(frame.bottom, work.bottom);
}

TEST_F(SheetWindow, HeadingsSortNumbersAsNumbersAndTheFilterKeepsMatchingRows) {
  TSheetForm& sheet = scan();
  sheet.lv1->ClickColumn(static_cast<int>(corvalin::sheet_column::ref));
  EXPECT_EQ(column(sheet, corvalin::sheet_column::ref), (std::vector<std::string>{"3", "3", "5"}));
  sheet.lv1->ClickColumn(static_cast<int>(corvalin::sheet_column::ref));
  EXPECT_EQ(column(sheet, corvalin::sheet_column::ref), (std::vector<std::string>{"5", "3", "3"}));

  sheet.Edit1->SetText("X265");
  window::run_until([&] { return sheet.lv1->RowCount() == 1; });
  EXPECT_EQ(column(sheet, corvalin::sheet_column::path), (std::vector<std::string>{path("d.265")}));
  sheet.Edit1->SetText("");
  window::run_until([&] { return sheet.lv1->RowCount() == 3; });
  EXPECT_EQ(sheet.lv1->RowCount(), 3);
}

TEST_F(SheetWindow, EnterOpensTheRowInTheMainWindowInFront) {
  TSheetForm& sheet = scan();
  ASSERT_TRUE(window::run_until([&] { return window::active(sheet); }));
  sheet.lv1->SetSelected(1);
  sheet.lv1->SetFocus();
  window::press_enter(*sheet.lv1);
  window::run_until([] { return window::caption().find("c.264") != std::string::npos; });
  EXPECT_NE(window::caption().find("c.264"), std::string::npos) << window::caption();
  // slow.264: the row activated, not the first.
  EXPECT_NE(window::left_pane().find("ref=5"), std::string::npos) << window::left_pane();
  EXPECT_TRUE(window::run_until([] { return window::active(*Form1); }))
      << "the main window stays behind the sheet";
}

TEST_F(SheetWindow, CopyGivesTheSheetsTabRowsOfTheRowsShown) {
  TSheetForm& sheet = scan();
  sheet.Edit1->SetText("slow");
  window::run_until([&] { return sheet.lv1->RowCount() == 1; });
  sheet.Button1->Click();
  window::run_until([] { return !window::clipboard().empty(); });
  const std::string header =
      corvalin::sheet_tab_row(corvalin::column_names(corvalin::sheet_columns({})));
  const corvalin::FileSettings settings = corvalin::read_settings(path(deep + "/c.264"));
  const std::string row = corvalin::sheet_tab_row(corvalin::sheet_row(
      path(deep + "/c.264"), settings, settings.facts ? &*settings.facts : nullptr, {}));
  EXPECT_EQ(window::clipboard(), header + row);
}

// A file that cannot be read has its row where the scan meets it, which sorts,
// filters and copies as the other rows; the progress line still counts it.
TEST_F(SheetWindow, AFileThatFailsHasItsRowAmongTheOthers) {
  TSheetForm& sheet = scan();
  const std::string missing = path("gone.264");
  std::string message;
  try {
    (void)corvalin::read_settings(missing);
  } catch (const std::exception& error) {
    message = error.what();
  }
  ASSERT_FALSE(message.empty());
  sheet.Scan({missing, root});
  ASSERT_TRUE(window::run_until([&] { return !sheet.Scanning() && sheet.lv1->RowCount() == 4; }));
  const std::vector<std::string> failed = corvalin::sheet_failed_row(missing, message, {});
  for (std::size_t c = 0; c < failed.size(); ++c) {
    EXPECT_EQ(sheet.lv1->Cell(0, static_cast<int>(c)), failed[c]) << c;
  }
  EXPECT_EQ(
      column(sheet, corvalin::sheet_column::path),
      (std::vector<std::string>{missing, path("a.264"), path(deep + "/c.264"), path("d.265")}));
  window::run_until([&] { return sheet.StatusBar1->SimpleText().rfind("Done", 0) == 0; });
  EXPECT_EQ(sheet.StatusBar1->SimpleText().rfind("Done: 3 files, 1 skipped, 1 failed", 0), 0u)
      << sheet.StatusBar1->SimpleText();

  // Its empty cells go last whichever way a column sorts.
  const int ref = static_cast<int>(corvalin::sheet_column::ref);
  sheet.lv1->ClickColumn(ref);
  EXPECT_EQ(column(sheet, corvalin::sheet_column::ref),
            (std::vector<std::string>{"3", "3", "5", ""}));
  sheet.lv1->ClickColumn(ref);
  EXPECT_EQ(column(sheet, corvalin::sheet_column::ref),
            (std::vector<std::string>{"5", "3", "3", ""}));

  sheet.Edit1->SetText("FAILED");
  window::run_until([&] { return sheet.lv1->RowCount() == 1; });
  ASSERT_EQ(sheet.lv1->RowCount(), 1);
  EXPECT_EQ(sheet.lv1->Cell(0, corvalin::sheet_column::path), missing);
  window::set_clipboard("");
  sheet.Button1->Click();
  window::run_until([] { return !window::clipboard().empty(); });
  EXPECT_EQ(window::clipboard(),
            corvalin::sheet_tab_row(corvalin::column_names(corvalin::sheet_columns({}))) +
                corvalin::sheet_tab_row(failed));
}

TEST_F(SheetWindow, AFolderDroppedOnTheSheetIsScannedInstead) {
  TSheetForm& sheet = scan();
  window::drop_on(sheet, {path(deep)});
  ASSERT_TRUE(window::run_until([&] { return !sheet.Scanning() && sheet.lv1->RowCount() == 1; }));
  EXPECT_EQ(sheet.lv1->Cell(0, corvalin::sheet_column::path), path(deep + "/c.264"));
}

TEST_F(SheetWindow, StopEndsTheScan) {
  // Enough files that the worker is still reading when Stop is clicked.
  for (int i = 0; i < 500; ++i) {
    fs::copy_file(fixture("x264-medium.264"), folder / ("many" + std::to_string(i) + ".264"));
  }
  Form1->OpenFolder(root);
  TSheetForm& sheet = *Form1->SheetForm1;
  EXPECT_TRUE(sheet.Button2->Enabled());
  sheet.Button2->Click();
  ASSERT_TRUE(window::run_until([&] { return !sheet.Scanning(); }));
  window::run_until([&] { return sheet.StatusBar1->SimpleText().rfind("Stopped", 0) == 0; });
  EXPECT_EQ(sheet.StatusBar1->SimpleText().rfind("Stopped: ", 0), 0u)
      << sheet.StatusBar1->SimpleText();
  EXPECT_LT(sheet.lv1->RowCount(), 503);
  EXPECT_FALSE(sheet.Button2->Enabled());
}

// Shrunk as far as it goes, the window keeps room to type a filter beside
// its buttons, the list with its headings and rows, and the progress line.
TEST_F(SheetWindow, KeepsAMinimumAtWhichNothingOverlaps) {
  TSheetForm& sheet = scan();
  const window::Size start = window::size_of(sheet);
  window::resize(sheet, {1, 1});
  const window::Size least = window::size_of(sheet);
  EXPECT_GT(least.width, 1);
  EXPECT_LT(least.width, start.width);
  EXPECT_LT(least.height, start.height);
  window::resize(sheet, {least.width - 1, least.height - 1});
  EXPECT_EQ(window::size_of(sheet), least);
  window::expect_apart(sheet, {{"filter", sheet.Edit1},
                               {"Stop", sheet.Button2},
                               {"Copy", sheet.Button1},
                               {"list", sheet.lv1},
                               {"progress line", sheet.StatusBar1}});
  EXPECT_TRUE(window::caption_whole(*sheet.Button1));
  EXPECT_TRUE(window::caption_whole(*sheet.Button2));
  EXPECT_GE(window::rect_of(*sheet.Edit1).width(), 100);
  EXPECT_GE(window::rect_of(*sheet.lv1).height(), 80);
  EXPECT_EQ(sheet.lv1->RowCount(), 3);
}

}  // namespace
