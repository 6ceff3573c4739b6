// The main window on the Win32 backend: its main paths through the real
// controls, the real menu, the real clipboard and a real shell drop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entry_order.hpp"
#include "platform/application.hpp"
#include "platform/sound.hpp"
#include "platform/win32/native.hpp"
#include "ui/Unit1.hpp"

#include "drop_files.hpp"
#include "fixture_path.hpp"
#include "message_pump.hpp"

using namespace std::string_literals;

namespace {

using corvalin_test::fixture_path;
using platform::win32::native;

void set_clipboard(const std::string& text) {
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
  ::GlobalUnlock(block);
  ::SetClipboardData(CF_TEXT, block);
  ::CloseClipboard();
}

std::string clipboard_text() {
  if (!::OpenClipboard(nullptr)) return "(clipboard held)";
  std::string text;
  if (const HANDLE data = ::GetClipboardData(CF_TEXT)) {
    text = static_cast<const char*>(::GlobalLock(data));
    ::GlobalUnlock(data);
  }
  ::CloseClipboard();
  return text;
}

class Unit1Win32 : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetMessageBeepHook([this](platform::UINT) { ++beeps; });
    platform::Application().OnException = [this](platform::TObject*, const std::exception& e) {
      errors.push_back(e.what());
    };
    Form1 = new TForm1();
    Form1->Show();
    corvalin_test::pump_messages();
  }
  void TearDown() override {
    delete Form1;
    platform::Application().OnException = nullptr;
    platform::SetMessageBeepHook(nullptr);
  }

  // Chooses a menu item the way the menu does: WM_COMMAND with its id.
  void choose(const char* bar_entry, const char* item) {
    const HMENU bar = ::GetMenu(window());
    for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
      char text[64] = {};
      ::GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      if (std::string(text) != bar_entry) continue;
      const HMENU drop_down = ::GetSubMenu(bar, i);
      for (int j = 0; j < ::GetMenuItemCount(drop_down); ++j) {
        ::GetMenuStringA(drop_down, static_cast<UINT>(j), text, sizeof text, MF_BYPOSITION);
        if (std::string(text) != item) continue;
        ::PostMessageA(window(), WM_COMMAND, ::GetMenuItemID(drop_down, j), 0);
        corvalin_test::pump_messages();
        return;
      }
    }
    ADD_FAILURE() << "no menu item " << bar_entry << " > " << item;
  }

  void drop(const std::vector<std::string>& paths) {
    corvalin_test::post_drop(window(), paths);
    corvalin_test::pump_messages();
  }

  void click_entry(int index) {
    const ::HWND list = native(Form1->lb1->Handle());
    RECT item;
    ::SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM(item.left + 2, item.top + 2);
    ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(list, WM_LBUTTONUP, 0, at);
  }

  static ::HWND window() { return native(Form1->Handle()); }

  static std::string caption() {
    char text[512] = {};
    ::GetWindowTextA(window(), text, sizeof text);
    return text;
  }

  static std::string left_pane() {
    const ::HWND memo = native(Form1->m1->Handle());
    std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(memo)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextA(memo, text.data(), static_cast<int>(text.size()))));
    return text;
  }

  static std::vector<std::string> entries() {
    const ::HWND list = native(Form1->lb1->Handle());
    std::vector<std::string> all;
    const auto count = ::SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      std::string entry(static_cast<std::size_t>(::SendMessageA(list, LB_GETTEXTLEN, i, 0)) + 1,
                        '\0');
      entry.resize(static_cast<std::size_t>(
          ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry.data()))));
      all.push_back(entry);
    }
    return all;
  }

  static std::pair<DWORD, DWORD> highlight() {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageA(native(Form1->m1->Handle()), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }

  int beeps = 0;
  std::vector<std::string> errors;
};

TEST_F(Unit1Win32, PasteFromTheClipboardFillsBothPanesAndHighlightsTheFirstEntry) {
  set_clipboard("x264 - core 164 - options: cabac=1 ref=3 subme=7 me=7");
  choose("Edit", "Paste in x264/x265 SEI parameters");
  EXPECT_EQ(left_pane(), "cabac=1 ref=3 subme=7 me=7 ");
  EXPECT_EQ(entries(), (std::vector<std::string>{"cabac=1 ", "ref=3 ", "subme=7 ", "me=7 "}));
  EXPECT_EQ(::SendMessageA(native(Form1->lb1->Handle()), LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(highlight(), std::make_pair(DWORD{0}, DWORD{8}));
  EXPECT_EQ(::GetFocus(), native(Form1->lb1->Handle()));
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(caption(), "Corvalin 0.5");  // a paste names no file

  // 'me=7 ' first occurs inside 'subme=7 '.
  click_entry(3);
  EXPECT_EQ(highlight(), std::make_pair(DWORD{17}, DWORD{22}));
  click_entry(2);
  EXPECT_EQ(highlight(), std::make_pair(DWORD{14}, DWORD{22}));
}

TEST_F(Unit1Win32, StatusLineNamesThePresetAndTheChangedEntriesAreMarked) {
  set_clipboard("x264 - core 164 - options: cabac=1 ref=7 b_pyramid=2 threads=3");
  choose("Edit", "Paste in x264/x265 SEI parameters");
  EXPECT_EQ(caption(), "Corvalin 0.5");
  EXPECT_EQ(Form1->StatusBar1->SimpleText(), "x264 preset medium, 1 changed");
  EXPECT_EQ(entries(),
            (std::vector<std::string>{"cabac=1 ", "ref=7 ", "b_pyramid=2 ", "threads=3 "}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Form1->lb1->ItemMarked(i), i == 1) << i;

  click_entry(1);
  EXPECT_EQ(Form1->StatusBar1->SimpleText(), "x264 preset medium, 1 changed - ref=7 (preset: 3)");
  click_entry(2);
  EXPECT_EQ(Form1->StatusBar1->SimpleText(), "x264 preset medium, 1 changed");

  choose("Edit", "Copy Rt Pane as text");
  EXPECT_EQ(clipboard_text(), "cabac=1 \r\nref=7 \r\nb_pyramid=2 \r\nthreads=3 \r\n");
  EXPECT_TRUE(errors.empty());
}

TEST_F(Unit1Win32, DropLoadsTheFirstFileAndNamesItInTheCaption) {
  drop({fixture_path("x264-medium.264"), fixture_path("x265-default.265")});
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Form1->fd1->FileCount(), 2);
  EXPECT_EQ(caption(), "Corvalin 0.5 - x264-medium.264");
  ASSERT_FALSE(entries().empty());
  EXPECT_EQ(entries()[0].rfind("cabac=", 0), 0u);
  EXPECT_EQ(left_pane().rfind("cabac=", 0), 0u);
  EXPECT_EQ(highlight().first, 0u);
  EXPECT_EQ(beeps, 0);

  // A second drop replaces the name; a file that cannot be read is named
  // all the same, its error shown, and the list keeps the earlier entries.
  const auto earlier = entries();
  drop({fixture_path("none.264")});
  EXPECT_EQ(errors, std::vector<std::string>{"File not found"});
  EXPECT_EQ(caption(), "Corvalin 0.5 - none.264");
  EXPECT_EQ(left_pane(), "");
  EXPECT_EQ(entries(), earlier);
}

TEST_F(Unit1Win32, SortListChecksTheItemSortsAndReloadsTheClipboard) {
  set_clipboard("options: ref=3 B=2 a=1 _x=0 b=1");
  choose("Edit", "Paste in x264/x265 SEI parameters");
  set_clipboard("options: me=7 Cabac=1 bframes=3");
  choose("Options", "Sort List");
  const HMENU options = ::GetSubMenu(::GetMenu(window()), 2);
  EXPECT_TRUE(::GetMenuState(options, 0, MF_BYPOSITION) & MF_CHECKED);
  // The reload read what the clipboard holds now, in entry_less order.
  EXPECT_EQ(entries(), (std::vector<std::string>{"bframes=3 ", "Cabac=1 ", "me=7 "}));
  EXPECT_EQ(beeps, 2);

  set_clipboard("options: ref=3 B=2 a=1 _x=0 b=1");
  choose("Edit", "Paste in x264/x265 SEI parameters");
  std::vector<std::string_view> expected = {"ref=3 ", "B=2 ", "a=1 ", "_x=0 ", "b=1 "};
  corvalin::sort_entries(expected);
  EXPECT_EQ(entries(), std::vector<std::string>(expected.begin(), expected.end()));

  choose("Options", "Sort List");
  EXPECT_FALSE(::GetMenuState(options, 0, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_EQ(entries(), (std::vector<std::string>{"ref=3 ", "B=2 ", "a=1 ", "_x=0 ", "b=1 "}));
}

TEST_F(Unit1Win32, CopyCommandsPutTheirTextsOnTheClipboard) {
  set_clipboard("options: cabac=1 ref=3 me=hex");
  choose("Edit", "Paste in x264/x265 SEI parameters");
  ASSERT_EQ(entries(), (std::vector<std::string>{"cabac=1 ", "ref=3 ", "me=hex "}));
  const struct {
    const char* item;
    std::string text;
  } rows[] = {
      {"Copy Rt Pane as text", "cabac=1 \r\nref=3 \r\nme=hex \r\n"},
      {"Copy Rt Pane as excel", "cabac\t1 \rref\t3 \rme\thex \r"},
      {"Copy Rt Pane as param", "--cabac 1 --ref 3 --me hex "},
      {"Copy Lf Pane", "cabac=1 ref=3 me=hex "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.item);
    set_clipboard("before");
    choose("Edit", row.item);
    EXPECT_EQ(clipboard_text(), row.text);
  }
  EXPECT_EQ(highlight(), std::make_pair(DWORD{0}, DWORD{21}));  // Copy Lf Pane selects all
  EXPECT_TRUE(errors.empty());
}

TEST_F(Unit1Win32, FailuresReachTheErrorBoxAndTheWindowGoesOn) {
  set_clipboard("options: \x80 a=1");
  choose("Edit", "Paste in x264/x265 SEI parameters");
  ASSERT_EQ(errors, std::vector<std::string>{"List index out of bounds (0)"});
  EXPECT_EQ(platform::error_box_text(errors[0]), "List index out of bounds (0)");
  EXPECT_EQ(platform::Application().Title(), "unit1_win32_test");
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(entries().empty());

  // The loop goes on: the next paste works.
  set_clipboard("options: ref=3");
  choose("Edit", "Paste in x264/x265 SEI parameters");
  EXPECT_EQ(entries(), std::vector<std::string>{"ref=3 "});
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Unit1Win32, ExitEndsTheMessageLoop) {
  const HMENU bar = ::GetMenu(window());
  const UINT exit = ::GetMenuItemID(bar, ::GetMenuItemCount(bar) - 1);
  ::PostMessageA(window(), WM_COMMAND, exit, 0);
  MSG message;
  bool quit = false;
  while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) quit = true;
    ::DispatchMessageA(&message);
  }
  EXPECT_TRUE(quit);
}

}  // namespace
