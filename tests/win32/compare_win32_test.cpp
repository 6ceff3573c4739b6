// The compare window and the ways of opening files on the Win32 backend: the
// real ListView, check box, button, menu, clipboard and shell drop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/application.hpp"
#include "platform/clipboard.hpp"
#include "platform/open_dialog.hpp"
#include "platform/sound.hpp"
#include "platform/win32/native.hpp"
#include "ui/Unit1.hpp"

#include <commctrl.h>

#include "drop_files.hpp"
#include "fixture_path.hpp"
#include "message_pump.hpp"

using namespace std::string_literals;

namespace {

using corvalin_test::fixture_path;
using platform::win32::native;

// The text the ListView itself shows in a cell.
std::string shown_cell(::HWND list, int row, int column) {
  // The message copies at most 255 characters and a closing zero into this buffer. Since it starts
  // zeroed, a call that writes nothing reads as an empty string. The row travels in WPARAM, the
  // column in iSubItem.
  char text[256] = {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

// Gives each test a shown main window in the global Form1 and collects in errors what reaches the
// application's exception handler. A test may delete and replace Form1, but has to leave a live
// one behind, because TearDown deletes it.
class CompareWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetMessageBeepHook([](platform::UINT) {});
    platform::Application().OnException = [this](platform::TObject*, const std::exception& e) {
      errors.push_back(e.what());
    };
    Form1 = new TForm1();
    Form1->Show();
    corvalin_test::pump_messages();
  }
  void TearDown() override {
    // The form goes first, so an exception reported while it closes still has a handler. The
    // handler captures this fixture and must be gone before the fixture is.
    delete Form1;
    platform::Application().OnException = nullptr;
    platform::SetMessageBeepHook(nullptr);
  }

  // Joins the four cells of a row with "|", so a row without a mark starts with the bar, as in
  // "|cabac|1|1". On the way it holds each cell and the row count of the real ListView against
  // what the wrapper reports, so a disagreement fails in here.
  static std::vector<std::string> rows(const TCompareForm& form) {
    std::vector<std::string> all;
    const ::HWND list = native(form.lv1->Handle());
    EXPECT_EQ(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), form.lv1->RowCount());
    for (int r = 0; r < form.lv1->RowCount(); ++r) {
      std::string row;
      for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(shown_cell(list, r, c), form.lv1->Cell(r, c));
        row += (c ? "|" : "") + form.lv1->Cell(r, c);
      }
      all.push_back(row);
    }
    return all;
  }

  std::vector<std::string> errors;
};

// The rows where x264-medium.264 and x264-slow.264 differ: mark, parameter, value in the opened
// file, value in the other one.
const std::vector<std::string> preset_rows = {"*|ref|3|5", "*|subme|7|8", "*|trellis|1|2",
                                              "*|direct|1|3", "*|rc_lookahead|40|50"};

}  // namespace

TEST_F(CompareWin32, TwoFixturesToggleAndCopy) {
  Form1->OpenFile(fixture_path("x264-medium.264"));
  Form1->CompareWith(fixture_path("x264-slow.264"));
  // Has to be an ASSERT, as the next line dereferences the pointer.
  ASSERT_TRUE(Form1->CompareForm1);
  TCompareForm& form = *Form1->CompareForm1;
  corvalin_test::pump_messages();
  EXPECT_TRUE(::IsWindowVisible(native(form.Handle())));
  EXPECT_EQ(rows(form), preset_rows);
  EXPECT_TRUE(form.lv1->RowMarked(0));
  EXPECT_EQ(form.lv1->ColumnCaption(2), "x264-medium.264");
  EXPECT_EQ(form.lv1->ColumnCaption(3), "x264-slow.264");

  EXPECT_TRUE(form.cb1->Checked());
  // A click as the user makes it, through the control's own notification.
  ::SendMessageA(native(form.cb1->Handle()), BM_CLICK, 0, 0);
  corvalin_test::pump_messages();
  EXPECT_FALSE(form.cb1->Checked());
  // Unchecked, the list also shows equal parameters, so it is as long as the main window's list.
  // The first one, cabac, is 1 on both sides and therefore has no mark.
  EXPECT_EQ(form.lv1->RowCount(), Form1->lb1->Count());
  EXPECT_EQ(rows(form)[0], "|cabac|1|1");
  EXPECT_FALSE(form.lv1->RowMarked(0));
  form.cb1->Click();
  EXPECT_EQ(rows(form), preset_rows);

  ::SendMessageA(native(form.Button1->Handle()), BM_CLICK, 0, 0);
  corvalin_test::pump_messages();
  // The copied text has a caption line, tabs between the cells and CR LF after every line. The
  // mark column is left out.
  EXPECT_EQ(platform::Clipboard().AsText(),
            "parameter\tx264-medium.264\tx264-slow.264\r\nref\t3\t5\r\nsubme\t7\t8\r\n"
            "trellis\t1\t2\r\ndirect\t1\t3\r\nrc_lookahead\t40\t50\r\n");
  EXPECT_TRUE(errors.empty());
}

TEST_F(CompareWin32, ADropOnTheCompareWindowIsTheOtherSide) {
  Form1->OpenFile(fixture_path("x264-medium.264"));
  Form1->CompareWith(fixture_path("x264-medium.mkv"));
  TCompareForm& form = *Form1->CompareForm1;
  // This pair leaves no row to show, so the five rows below can only come from the dropped file.
  EXPECT_EQ(form.lv1->RowCount(), 0);
  corvalin_test::post_drop(native(form.Handle()), {fixture_path("x264-slow.264")});
  corvalin_test::pump_messages();
  EXPECT_EQ(rows(form), preset_rows);
  corvalin_test::post_drop(native(form.Handle()), {fixture_path("no-such-file.264")});
  corvalin_test::pump_messages();
  // Exactly one message also proves that the first drop raised none. The failed drop leaves the
  // earlier comparison standing.
  EXPECT_EQ(errors, std::vector<std::string>{"File not found"});
  EXPECT_EQ(rows(form), preset_rows);
}

TEST_F(CompareWin32, EscClosesTheCompareWindowTabReachesItsControls) {
  Form1->CompareWith(fixture_path("x265-default.265"));
  TCompareForm& form = *Form1->CompareForm1;
  corvalin_test::pump_messages();
  std::vector<platform::TWinControl::Impl*> order;
  form.impl().collect_focusable(order);
  // The entries are indexed next, so a wrong count has to stop the test here.
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], &form.cb1->impl());
  EXPECT_EQ(order[1], &form.Button1->impl());
  EXPECT_EQ(order[2], &form.lv1->impl());
  // True means the form used the key. Esc hides the compare window and leaves the main window up.
  EXPECT_TRUE(platform::win32::form_key(form, VK_ESCAPE));
  EXPECT_FALSE(::IsWindowVisible(native(form.Handle())));
  EXPECT_TRUE(::IsWindowVisible(native(Form1->Handle())));
  // The main window does not close on Esc.
  EXPECT_FALSE(platform::win32::form_key(*Form1, VK_ESCAPE));
}

TEST_F(CompareWin32, FileMenuHasOpenWithCtrlOAndCompareWith) {
  const HMENU bar = ::GetMenu(native(Form1->Handle()));
  std::vector<std::string> entries;
  for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
    char text[64] = {};
    ::GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    entries.push_back(text);
  }
  EXPECT_EQ(entries, (std::vector<std::string>{"File", "Edit", "Options", "Exit"}));
  const HMENU file = ::GetSubMenu(bar, 0);
  ASSERT_EQ(::GetMenuItemCount(file), 2);
  char text[64] = {};
  ::GetMenuStringA(file, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_EQ(std::string(text), "Open...\tCtrl+O");
  ::GetMenuStringA(file, 1, text, sizeof text, MF_BYPOSITION);
  EXPECT_EQ(std::string(text), "Compare With...");
  // No submenu at position 3: "Exit" is a command directly on the bar.
  EXPECT_EQ(::GetSubMenu(bar, 3), nullptr);
}

TEST_F(CompareWin32, OpenFileAndTheStartFileLoadLikeADrop) {
  Form1->OpenFile(fixture_path("x265-default.265"));
  EXPECT_EQ(Form1->Caption(), "Corvalin 0.5 - x265-default.265");
  EXPECT_EQ(Form1->lb1->Count(), 159);
  // Each round of the loop makes its own main window, so the one from SetUp has to go first.
  delete Form1;

  for (const bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "missing" : "stream");
    errors.clear();
    Form1 = new TForm1();
    // Called before Show, unlike OpenFile above. The outcome is checked only after the messages
    // have run.
    Form1->OpenAtStart(fixture_path(missing ? "no-such-file.264" : "x264-medium.264"));
    Form1->Show();
    corvalin_test::pump_messages();
    EXPECT_EQ(Form1->Caption(),
              missing ? "Corvalin 0.5 - no-such-file.264" : "Corvalin 0.5 - x264-medium.264");
    EXPECT_EQ(Form1->lb1->Count(), missing ? 0 : 47);
    EXPECT_EQ(errors,
              missing ? std::vector<std::string>{"File not found"} : std::vector<std::string>{});
    // The last window stays alive for TearDown; deleting it here as well would free it twice.
    if (missing) break;
    delete Form1;
  }
}

TEST(OpenDialogWin32, FilterIsVideoStreamsThenAllFiles) {
  const std::string text = platform::dialog_filter_text(platform::stream_file_filters());
  const std::string all = "All files\0*.*\0\0"s;
  // Keeps the subtraction in the next line from wrapping below zero.
  ASSERT_GT(text.size(), all.size());
  EXPECT_EQ(text.substr(text.size() - all.size()), all);
  // 14 is the 13 characters of "Video streams" and the zero that ends them. The s suffix keeps
  // that zero in the string.
  EXPECT_EQ(text.substr(0, 14), "Video streams\0"s);
  EXPECT_NE(text.find("*.264;"), std::string::npos);
  EXPECT_NE(text.find(";*.mkv;"), std::string::npos);
  EXPECT_EQ(platform::dialog_filter_text({}), "\0"s);
}
