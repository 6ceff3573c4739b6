// The compare window and the File menu's ways of opening files, through the
// real Qt widgets on the offscreen platform. Error boxes go through the
// application's exception hook, so nothing blocks.
#include "ui/CompareForm.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "../platform/qt_drop.hpp"
#include "platform/application.hpp"
#include "platform/clipboard.hpp"
#include "platform/qt/control_impl.hpp"
#include "ui/Unit1.hpp"

namespace {

// The folder of sample streams is fixed when the tests are compiled, so they do not depend on the
// working directory.
const std::string fixtures = CORVALIN_FIXTURES;
const std::string medium = fixtures + "/x264-medium.264";
const std::string slow = fixtures + "/x264-slow.264";
const std::string x265 = fixtures + "/x265-default.265";

QWidget* widget_of(platform::TWinControl* control) {
  return control->impl().widget.data();
}

// Gives each test a fresh main window in the global Form1 and collects the error texts that would
// otherwise stand in a box.
class CompareWindow : public testing::Test {
 protected:
  CompareWindow() {
    // The hook holds a pointer to this fixture, so the destructor has to clear it before the
    // fixture is gone.
    platform::Application().OnException = [this](platform::TObject*, const std::exception& e) {
      errors.push_back(platform::error_box_text(e.what()));
    };
    Form1 = new TForm1();
    Form1->Show();
    // EXPECT_ and not ASSERT_: the ASSERT_ macros return from the function with a value-typed
    // expression that a constructor does not allow.
    EXPECT_TRUE(QTest::qWaitForWindowActive(widget_of(Form1)));
  }
  ~CompareWindow() override {
    // The window goes while the hook is still set, so an error raised on the way out would be
    // collected too; then the global is cleared so that it does not dangle.
    delete Form1;
    Form1 = nullptr;
    platform::Application().OnException = nullptr;
  }

  // Rows as "marker|key|this|other".
  static std::vector<std::string> rows(const TCompareForm& form) {
    std::vector<std::string> all;
    for (int r = 0; r < form.lv1->RowCount(); ++r) {
      std::string row;
      // Column 0 is the marker, 1 the key, 2 the value of the main window's settings and 3 that of
      // the other file.
      for (int c = 0; c < 4; ++c) {
        if (c) row += '|';
        row += form.lv1->Cell(r, c);
      }
      all.push_back(row);
    }
    return all;
  }

  std::vector<std::string> errors;
};

// What differs between the medium and slow fixtures. The marker "*" stands for a key both sides
// have with different values; "-" and "+" in a later test mark keys only the first or only the
// other side has.
const std::vector<std::string> preset_rows = {"*|ref|3|5", "*|subme|7|8", "*|trellis|1|2",
                                              "*|direct|1|3", "*|rc_lookahead|40|50"};

}  // namespace

TEST_F(CompareWindow, TwoFixturesShowTheDifferingKeysMarked) {
  Form1->OpenFile(medium);
  Form1->CompareWith(slow);
  // Stops here when no compare window was made, because the next line dereferences it.
  ASSERT_TRUE(Form1->CompareForm1);
  const TCompareForm& form = *Form1->CompareForm1;
  EXPECT_TRUE(widget_of(Form1->CompareForm1)->isVisible());
  EXPECT_EQ(rows(form), preset_rows);
  // With the filter on, as it is at the start, the rows are differences only, so none may be
  // unmarked.
  for (int r = 0; r < form.lv1->RowCount(); ++r) EXPECT_TRUE(form.lv1->RowMarked(r));
  EXPECT_EQ(form.lv1->ColumnCaption(1), "Parameter");
  EXPECT_EQ(form.lv1->ColumnCaption(2), "x264-medium.264");
  EXPECT_EQ(form.lv1->ColumnCaption(3), "x264-slow.264");
  EXPECT_EQ(Form1->CompareForm1->Caption(), "Compare - x264-medium.264 / x264-slow.264");
  EXPECT_TRUE(errors.empty());
}

TEST_F(CompareWindow, OnlyDifferencesTogglesTheSameRows) {
  Form1->OpenFile(medium);
  Form1->CompareWith(slow);
  TCompareForm& form = *Form1->CompareForm1;
  EXPECT_TRUE(form.cb1->Checked());
  form.cb1->Click();
  EXPECT_FALSE(form.cb1->Checked());
  // Without the filter the equal keys come in as well, and the row count matches the main window's
  // list. The key cabac, 1 on both sides, then stands first with an empty marker.
  ASSERT_EQ(form.lv1->RowCount(), Form1->lb1->Count());
  EXPECT_EQ(rows(form)[0], "|cabac|1|1");
  EXPECT_FALSE(form.lv1->RowMarked(0));
  EXPECT_EQ(rows(form)[1], "*|ref|3|5");
  EXPECT_TRUE(form.lv1->RowMarked(1));
  form.cb1->Click();
  EXPECT_EQ(rows(form), preset_rows);
}

TEST_F(CompareWindow, CopyPutsTheSpreadsheetRowsOfWhatIsShown) {
  Form1->OpenFile(medium);
  Form1->CompareWith(slow);
  TCompareForm& form = *Form1->CompareForm1;
  form.Button1->Click();
  // Cells are parted by tabs and each row ends in CR LF, the last one too. The marker column is
  // left out, and the header says "parameter" in lower case, unlike the column caption.
  EXPECT_EQ(platform::Clipboard().AsText(),
            "parameter\tx264-medium.264\tx264-slow.264\r\nref\t3\t5\r\nsubme\t7\t8\r\n"
            "trellis\t1\t2\r\ndirect\t1\t3\r\nrc_lookahead\t40\t50\r\n");
  form.cb1->Click();
  form.Button1->Click();
  const std::string all = platform::Clipboard().AsText();
  // Cutting before ref leaves the header and one row. That row is cabac, which is equal on both
  // sides, so the copy follows the filter's new state.
  EXPECT_EQ(all.substr(0, all.find("\r\nref")),
            "parameter\tx264-medium.264\tx264-slow.264\r\ncabac\t1\t1");
}

TEST_F(CompareWindow, PastedSettingsAgainstADroppedFile) {
  // Pasted options lose their dashes to become keys, and one without a value, such as --wpp, gets
  // "yes".
  platform::Clipboard().SetAsText("--preset slow --wpp --ctu 32");
  Form1->Paste1->Click();
  Form1->CompareWith(x265);
  TCompareForm& form = *Form1->CompareForm1;
  // There is no file name to show for a paste, so the column gets this fixed caption.
  EXPECT_EQ(form.lv1->ColumnCaption(2), "pasted text");
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(medium))});
  QWidget* window = widget_of(&form);
  ASSERT_TRUE(test_support::drop_on(window, window->rect().center(), mime));
  // The drop only posts its message; the new file is loaded when the queue is run.
  QApplication::processEvents();
  EXPECT_EQ(form.lv1->ColumnCaption(3), "x264-medium.264");
  // The drop replaces the other side and leaves the pasted one. Pasted keys come first, with the
  // right cell empty; then follow keys only the file has, cabac being row 3 with the left cell
  // empty.
  EXPECT_EQ(rows(form)[0], "-|preset|slow|");
  EXPECT_EQ(rows(form)[1], "-|wpp|yes|");
  EXPECT_EQ(rows(form)[3], "+|cabac||1");
}

TEST_F(CompareWindow, AFileThatFailsLeavesTheRowsAndShowsTheError) {
  Form1->OpenFile(medium);
  Form1->CompareWith(slow);
  TCompareForm& form = *Form1->CompareForm1;
  const std::string missing = fixtures + "/no-such-file.264";
  // A direct call throws to its caller and adds nothing to errors, so the single text expected
  // below comes from the drop.
  EXPECT_THROW(form.LoadOther(missing), std::exception);
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(missing))});
  QWidget* window = widget_of(&form);
  test_support::drop_on(window, window->rect().center(), mime);
  QApplication::processEvents();
  EXPECT_EQ(errors, std::vector<std::string>{"File not found."});
  // After two failed loads the old comparison still stands, so the rows may be replaced only once
  // the new file has been read.
  EXPECT_EQ(rows(form), preset_rows);
}

TEST_F(CompareWindow, TabReachesEveryControlAndEscCloses) {
  Form1->OpenFile(medium);
  Form1->CompareWith(slow);
  TCompareForm& form = *Form1->CompareForm1;
  QWidget* window = widget_of(&form);
  window->activateWindow();
  // Focused() and focusWidget() depend on the active window, and the main window was active until
  // now.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  form.cb1->SetFocus();
  ASSERT_TRUE(form.cb1->Focused());
  // Keys go to whichever widget has the focus, as from a keyboard. The way is cb1, Button1, lv1
  // and back to cb1, so a control added to the form has to find its place in this round.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(form.Button1->Focused());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(form.lv1->Focused());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(form.cb1->Focused());
  // The key is sent to the check box, not to the window, so Esc must work from a focused control.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  // The main window stays.
  EXPECT_TRUE(widget_of(Form1)->isVisible());
}

TEST_F(CompareWindow, FileMenuHoldsOpenAndCompareWithOnly) {
  auto* bar = static_cast<QMainWindow*>(widget_of(Form1))->menuBar();
  QStringList entries;
  for (QAction* entry : bar->actions()) entries << entry->text();
  EXPECT_EQ(entries, (QStringList{"File", "Edit", "Options", "Exit"}));
  QMenu* file = bar->actions()[0]->menu();
  // The menu is used right below, so a missing one has to end the test here.
  ASSERT_TRUE(file);
  QStringList items;
  for (QAction* item : file->actions()) items << item->text();
  EXPECT_EQ(items, (QStringList{"Open...", "Compare With..."}));
  EXPECT_EQ(file->actions()[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  // Exit acts by itself and has no menu under it.
  EXPECT_EQ(bar->actions()[3]->menu(), nullptr);
}

TEST_F(CompareWindow, OpenFileLoadsLikeADropAndSortListReadsItAgain) {
  Form1->OpenFile(x265);
  EXPECT_EQ(Form1->Caption(), "Corvalin 0.5 - x265-default.265");
  EXPECT_EQ(Form1->lb1->Count(), 159);
  // The item ends in a space, which is part of the expected text.
  EXPECT_EQ(Form1->lb1->Item(0), "cpuid=1111039 ");
  EXPECT_EQ(unit1::load_origin(), 0);
  Form1->SortList1->Click();
  // The same count after the second reading shows that the list was refilled and not added to.
  EXPECT_EQ(Form1->lb1->Count(), 159);
  EXPECT_EQ(Form1->Caption(), "Corvalin 0.5 - x265-default.265");
  // Called directly, the failure goes to the caller; the file is named as a drop names it.
  EXPECT_THROW(Form1->OpenFile(fixtures + "/no-such-file.264"), std::exception);
  // The caption already names the missing file, so it is set even when the reading fails.
  EXPECT_EQ(Form1->Caption(), "Corvalin 0.5 - no-such-file.264");
}

// Does without the fixture, whose constructor has already shown the window, whereas the path must
// be handed over before Show.
TEST(OpenAtStart, TheCommandLineFileLoadsAtActivationLikeADrop) {
  const struct {
    const char* name;
    std::string path;
    std::string caption;
    int count;
    std::vector<std::string> errors;
  } cases[] = {
      {"stream", x265, "Corvalin 0.5 - x265-default.265", 159, {}},
      {"missing file",
       fixtures + "/no-such-file.264",
       "Corvalin 0.5 - no-such-file.264",
       0,
       {"File not found."}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> errors;
    // Captures this row's own list, so the hook is cleared again before the row ends.
    platform::Application().OnException = [&](platform::TObject*, const std::exception& e) {
      errors.push_back(platform::error_box_text(e.what()));
    };
    Form1 = new TForm1();
    Form1->OpenAtStart(row.path);
    // OpenAtStart only notes the path; nothing is read until the window is active.
    EXPECT_EQ(Form1->lb1->Count(), 0);
    Form1->Show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(widget_of(Form1)));
    EXPECT_EQ(Form1->Caption(), row.caption);
    EXPECT_EQ(Form1->lb1->Count(), row.count);
    // At activation there is no caller to catch a failure, so the missing file is reported through
    // the hook while the caption still names it and the list stays empty.
    EXPECT_EQ(errors, row.errors);
    delete Form1;
    Form1 = nullptr;
    platform::Application().OnException = nullptr;
  }
}
