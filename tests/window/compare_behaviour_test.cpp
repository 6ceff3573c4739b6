// The compare window's behaviour on every backend, and the File menu's ways
// of opening files: the window opened through the main window's commands, and
// what it shows read from the backend's widgets (compare_driver.hpp). Error
// boxes go through the application's exception hook, so nothing blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "compare_driver.hpp"
#include "layout_checks.hpp"
#include "platform/application.hpp"
#include "platform/open_dialog.hpp"
#include "platform/sound.hpp"
#include "ui/Unit1.hpp"
#include "window_driver.hpp"

using namespace std::string_literals;

namespace {

namespace window = corvalin_test::window;
namespace compare = corvalin_test::compare;
using Texts = std::vector<std::string>;

std::string fixture(const std::string& name) {
  return window::system_path(CORVALIN_FIXTURES "/"s + name);
}

const Texts preset_rows = {"*|ref|3|5", "*|subme|7|8", "*|trellis|1|2", "*|direct|1|3",
                           "*|rc_lookahead|40|50"};

// The exception hook and the beep hook, for tests that make their own windows.
class Hooked : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetMessageBeepHook([](platform::UINT) {});
    platform::Application().OnException = [this](platform::TObject*, const std::exception& e) {
      messages.push_back(e.what());
      errors.push_back(platform::error_box_text(e.what()));
    };
  }
  void TearDown() override {
    delete Form1;
    Form1 = nullptr;
    platform::Application().OnException = nullptr;
    platform::SetMessageBeepHook(nullptr);
  }

  Texts messages;  // as raised
  Texts errors;    // as the error box shows them
};

class CompareBehaviour : public Hooked {
 protected:
  void SetUp() override {
    Hooked::SetUp();
    compare::create_main();
    compare::show_main();
  }

  // The main window on x264-medium.264, compared with `other`.
  static void open_medium_against(const std::string& other) {
    Form1->OpenFile(fixture("x264-medium.264"));
    Form1->CompareWith(fixture(other));
  }
};

}  // namespace

TEST_F(CompareBehaviour, TwoFixturesShowTheDifferingKeysMarked) {
  open_medium_against("x264-slow.264");
  EXPECT_TRUE(compare::visible(compare::form()));
  EXPECT_EQ(compare::rows(), preset_rows);
  EXPECT_EQ(compare::marked(), std::vector<bool>(preset_rows.size(), true));
  EXPECT_EQ(compare::headings(), (Texts{"", "Parameter", "x264-medium.264", "x264-slow.264"}));
  EXPECT_EQ(compare::caption(), "Compare - x264-medium.264 / x264-slow.264");
  EXPECT_TRUE(errors.empty());
}

// x265 3.6 writes hist-scenecut and temporal-layers in the other form
// (no-hist-scenecut against 3.5's hist-scenecut=0, temporal-layers=0 against
// no-temporal-layers): no row of them, and a line along the bottom says which
// keys only one version writes, as corvalin-cli --diff says them. The copy
// stays --diff --format excel's rows.
TEST_F(CompareBehaviour, TwoX265VersionsOfOnePresetShowOnlyTheKeysOneVersionWrites) {
  Form1->OpenFile(fixture("explain/x265-3.5-medium.265"));
  Form1->CompareWith(fixture("explain/x265-3.6-medium.265"));
  EXPECT_EQ(compare::rows(), (Texts{"-|hist-threshold|0.03|", "+|eob||no", "+|eos||no",
                                    "+|mcstf||no", "+|sbrc||no"}));
  EXPECT_EQ(compare::status(),
            "hist-threshold: x265 3.5 writes it, x265 3.6 does not; "
            "eob: x265 3.6 writes it, x265 3.5 does not; "
            "eos: x265 3.6 writes it, x265 3.5 does not; "
            "mcstf: x265 3.6 writes it, x265 3.5 does not; "
            "sbrc: x265 3.6 writes it, x265 3.5 does not");
  compare::click_copy();
  EXPECT_EQ(window::clipboard(),
            "parameter\tx265-3.5-medium.265\tx265-3.6-medium.265\r\nhist-threshold\t0.03\t\r\n"
            "eob\t\tno\r\neos\t\tno\r\nmcstf\t\tno\r\nsbrc\t\tno\r\n");
  // All rows shown, the notes stay the same.
  compare::click_only_differences();
  const Texts all = compare::rows();
  EXPECT_NE(std::find(all.begin(), all.end(), "|hist-scenecut|0|no"), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), "|temporal-layers|no|0"), all.end());
  EXPECT_EQ(compare::status().substr(0, 15), "hist-threshold:");

  // One version on both sides, and x264 against x265: nothing to say of versions.
  const struct {
    const char* name;
    std::string this_side;
    std::string other_side;
  } same_version[] = {
      {"x265 3.6 against itself", "explain/x265-3.6-medium.265", "explain/x265-3.6-medium.265"},
      {"x264 against x265 3.6", "x264-medium.264", "explain/x265-3.6-medium.265"},
  };
  for (const auto& row : same_version) {
    SCOPED_TRACE(row.name);
    Form1->OpenFile(fixture(row.this_side));
    Form1->CompareWith(fixture(row.other_side));
    EXPECT_EQ(compare::status(), "");
    EXPECT_EQ(compare::status_tip(), "");
  }
  EXPECT_TRUE(errors.empty());
}

// x265 3.0 against 4.2: 17 notes, far wider than the window. The line's tip
// gives every one of them whole, one to a line, and goes when a later pair
// has none to give.
TEST_F(CompareBehaviour, TheStatusLinesTipShowsEveryNoteOnALineOfItsOwn) {
  Form1->OpenFile(fixture("explain/x265-3.0-medium.265"));
  Form1->CompareWith(fixture("explain/x265-4.2-medium.265"));
  Texts lines;
  const std::string tip = compare::status_tip();
  for (std::size_t at = 0; at <= tip.size();) {
    const std::size_t end = std::min(tip.find('\n', at), tip.size());
    lines.push_back(tip.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 17u) << tip;
  EXPECT_EQ(lines.front(), "eob: x265 4.2 writes it, x265 3.0 does not");
  EXPECT_EQ(lines.back(), "frame-rc: x265 4.2 writes it, x265 3.0 does not");
  std::string joined;
  for (const std::string& line : lines) joined += (joined.empty() ? "" : "; ") + line;
  EXPECT_EQ(joined, compare::status());

  Form1->CompareWith(fixture("explain/x265-3.0-medium.265"));
  EXPECT_EQ(compare::status_tip(), "");
  EXPECT_TRUE(errors.empty());
}

// Shrunk as far as it goes, the window shows the check box's caption whole
// beside the button, over the list with room for its headings and rows.
TEST_F(CompareBehaviour, WindowKeepsAMinimumAtWhichNothingOverlaps) {
  open_medium_against("x264-slow.264");
  TCompareForm& shown = *Form1->CompareForm1;
  const window::Size start = window::size_of(shown);
  window::resize(shown, {1, 1});
  const window::Size least = window::size_of(shown);
  EXPECT_GT(least.width, 1);
  EXPECT_LT(least.width, start.width);
  EXPECT_LT(least.height, start.height);
  window::resize(shown, {least.width - 1, least.height - 1});
  EXPECT_EQ(window::size_of(shown), least);
  window::expect_apart(shown, {{"Only differences", shown.cb1},
                               {"Copy", shown.Button1},
                               {"list", shown.lv1},
                               {"status line", shown.StatusBar1}});
  EXPECT_TRUE(window::caption_whole(*shown.cb1));
  EXPECT_TRUE(window::caption_whole(*shown.Button1));
  EXPECT_GE(window::rect_of(*shown.lv1).height(), 80);
  EXPECT_EQ(compare::rows(), preset_rows);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CompareBehaviour, OnlyDifferencesTogglesTheSameRows) {
  open_medium_against("x264-slow.264");
  EXPECT_TRUE(compare::only_differences());
  compare::click_only_differences();
  EXPECT_FALSE(compare::only_differences());
  const Texts all = compare::rows();
  ASSERT_EQ(all.size(), window::entries().size());
  EXPECT_EQ(all[0], "|cabac|1|1");
  EXPECT_EQ(all[1], "*|ref|3|5");
  const std::vector<bool> marks = compare::marked();
  EXPECT_FALSE(marks[0]);
  EXPECT_TRUE(marks[1]);
  compare::click_only_differences();
  EXPECT_TRUE(compare::only_differences());
  EXPECT_EQ(compare::rows(), preset_rows);
}

TEST_F(CompareBehaviour, CopyPutsTheSpreadsheetRowsOfWhatIsShown) {
  open_medium_against("x264-slow.264");
  compare::click_copy();
  EXPECT_EQ(window::clipboard(),
            "parameter\tx264-medium.264\tx264-slow.264\r\nref\t3\t5\r\nsubme\t7\t8\r\n"
            "trellis\t1\t2\r\ndirect\t1\t3\r\nrc_lookahead\t40\t50\r\n");
  compare::click_only_differences();
  compare::click_copy();
  const std::string all = window::clipboard();
  EXPECT_EQ(all.substr(0, all.find("\r\nref")),
            "parameter\tx264-medium.264\tx264-slow.264\r\ncabac\t1\t1");
  EXPECT_TRUE(errors.empty());
}

TEST_F(CompareBehaviour, PastedSettingsAgainstADroppedFile) {
  window::set_clipboard("--preset slow --wpp --ctu 32");
  window::choose("Edit", "Paste in x264/x265 SEI parameters");
  Form1->CompareWith(fixture("x265-default.265"));
  EXPECT_EQ(compare::headings()[2], "pasted text");
  window::drop_on(compare::form(), {fixture("x264-medium.264")});
  EXPECT_EQ(compare::headings()[3], "x264-medium.264");
  const Texts rows = compare::rows();
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[0], "-|preset|slow|");
  EXPECT_EQ(rows[1], "-|wpp|yes|");
  EXPECT_EQ(rows[3], "+|cabac||1");
}

TEST_F(CompareBehaviour, ADropOnTheCompareWindowIsTheOtherSide) {
  // The same stream in another container: nothing differs.
  open_medium_against("x264-medium.mkv");
  EXPECT_EQ(compare::rows(), Texts{});
  window::drop_on(compare::form(), {fixture("x264-slow.264")});
  EXPECT_EQ(compare::rows(), preset_rows);
  EXPECT_EQ(compare::headings()[3], "x264-slow.264");
  EXPECT_TRUE(errors.empty());
}

TEST_F(CompareBehaviour, AFileThatFailsLeavesTheRowsAndShowsTheError) {
  open_medium_against("x264-slow.264");
  // Called directly, the failure goes to the caller.
  EXPECT_THROW(Form1->CompareWith(fixture("no-such-file.264")), std::exception);
  EXPECT_EQ(compare::rows(), preset_rows);
  window::drop_on(compare::form(), {fixture("no-such-file.264")});
  EXPECT_EQ(messages, Texts{"File not found"});
  EXPECT_EQ(errors, Texts{"File not found."});
  EXPECT_EQ(compare::rows(), preset_rows);
  EXPECT_EQ(compare::headings()[3], "x264-slow.264");
}

// This side is the main window's document: a later load there shows here.
TEST_F(CompareBehaviour, ThisSideFollowsTheMainWindow) {
  open_medium_against("x264-slow.264");
  // Through the window's commands: the driver's menus and drops would find
  // the compare window in front.
  Form1->OpenFile(fixture("x264-slow.264"));
  EXPECT_EQ(compare::rows(), Texts{});
  EXPECT_EQ(compare::headings()[2], "x264-slow.264");
  window::set_clipboard("ref=5 subme=8");
  Form1->Paste1->Click();
  EXPECT_EQ(compare::headings()[2], "pasted text");
  const Texts rows = compare::rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "+|cabac||1");
  // A load that fails changes neither window.
  EXPECT_THROW(Form1->OpenFile(fixture("no-such-file.264")), std::exception);
  EXPECT_EQ(compare::headings()[2], "pasted text");
  EXPECT_EQ(compare::rows(), rows);
}

// Cancelled, File > Compare With... opens no window that would read every
// key as only in this file.
TEST_F(CompareBehaviour, CancelledCompareWithLeavesNoCompareWindow) {
  Form1->OpenFile(fixture("x264-medium.264"));
  platform::SetDialogHook([](const std::string&) { return std::optional<std::string>(); });
  window::choose("File", "Compare With...");
  platform::SetDialogHook(nullptr);
  EXPECT_TRUE(Form1->CompareForm1 == nullptr || !compare::visible(*Form1->CompareForm1));
  EXPECT_TRUE(errors.empty());

  // Chosen, it compares; cancelled later, the window keeps what it showed.
  platform::SetDialogHook(
      [&](const std::string&) { return std::optional<std::string>(fixture("x264-slow.264")); });
  Form1->CompareWith1->Click();
  platform::SetDialogHook([](const std::string&) { return std::optional<std::string>(); });
  Form1->CompareWith1->Click();
  platform::SetDialogHook(nullptr);
  EXPECT_EQ(compare::rows(), preset_rows);
}

TEST_F(CompareBehaviour, TabReachesEveryControlAndEscClosesOnlyTheCompareWindow) {
  Form1->CompareWith(fixture("x265-default.265"));
  EXPECT_EQ(compare::tab_order(), (Texts{"check box", "button", "list", "check box"}));
  compare::press_escape(compare::form());
  EXPECT_FALSE(compare::visible(compare::form()));
  EXPECT_TRUE(compare::visible(*Form1));
  // The main window does not close on Esc.
  compare::press_escape(*Form1);
  EXPECT_TRUE(compare::visible(*Form1));
}

TEST_F(CompareBehaviour, FileMenuHoldsTheOpenCommandsAndCompareWith) {
  EXPECT_EQ(compare::menu_bar(), (Texts{"File", "Edit", "Options", "Exit", "Help"}));
  EXPECT_EQ(compare::menu_items("File"),
            (Texts{"Open...", "Open URL...", "Open Folder...", "Compare With..."}));
  EXPECT_EQ(compare::shortcut("File", "Open..."), "Ctrl+O");
  EXPECT_EQ(compare::shortcut("File", "Open URL..."), "Ctrl+U");
  EXPECT_EQ(compare::shortcut("File", "Open Folder..."), "Ctrl+Shift+O");
  EXPECT_EQ(compare::shortcut("File", "Compare With..."), "Ctrl+D");
  EXPECT_EQ(compare::shortcut("Help", "About Corvalin"), "F1");
  EXPECT_FALSE(compare::has_drop_down("Exit"));
}

TEST_F(CompareBehaviour, OpenFileLoadsLikeADropAndSortListReadsItAgain) {
  Form1->OpenFile(fixture("x265-default.265"));
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - x265-default.265");
  const Texts entries = window::entries();
  ASSERT_EQ(entries.size(), 158u);
  EXPECT_EQ(entries[0], "cpuid=1111039 ");
  EXPECT_EQ(int{unit1::load_origin()}, 0);
  window::choose("Options", "Sort List");
  EXPECT_EQ(window::entries().size(), 158u);
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - x265-default.265");
  // Called directly, the failure goes to the caller; what is shown stays.
  EXPECT_THROW(Form1->OpenFile(fixture("no-such-file.264")), std::exception);
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - x265-default.265");
  EXPECT_EQ(window::entries().size(), entries.size());
}

using OpenAtStart = Hooked;

TEST_F(OpenAtStart, TheCommandLineFileLoadsAtActivationLikeADrop) {
  const struct {
    const char* name;
    std::string file;
    std::string caption;
    std::size_t count;
    Texts errors;
  } cases[] = {
      {"x265 stream", "x265-default.265", "Corvalin 0.5 - x265-default.265", 158, {}},
      {"x264 stream", "x264-medium.264", "Corvalin 0.5 - x264-medium.264", 47, {}},
      {"missing file", "no-such-file.264", "Corvalin 0.5", 0, {"File not found."}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    errors.clear();
    compare::create_main();
    Form1->OpenAtStart(fixture(row.file));
    EXPECT_EQ(window::entries().size(), 0u);
    compare::show_main();
    EXPECT_EQ(window::caption(), row.caption);
    EXPECT_EQ(window::entries().size(), row.count);
    EXPECT_EQ(errors, row.errors);
    delete Form1;
    Form1 = nullptr;
  }
}
