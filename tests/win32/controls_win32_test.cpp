// The memo, list, panel and menu as real Win32 controls: what the window code
// relies on of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/entry_order.hpp"
#include "platform/application.hpp"
#include "platform/clipboard.hpp"
#include "platform/form.hpp"
#include "platform/list_box.hpp"
#include "platform/memo.hpp"
#include "platform/menu.hpp"
#include "platform/open_dialog.hpp"
#include "platform/panel.hpp"
#include "platform/status_bar.hpp"
#include "platform/win32/native.hpp"

#include "main_window_layout.hpp"
#include "message_pump.hpp"

using namespace std::string_literals;

namespace {

using platform::win32::native;

// The main window's arrangement, with the order the window sorts by.
struct Window : corvalin_test::MainWindowLayout {
  Window() { list->SetSortOrder(corvalin::entry_less); }
};

std::string message_of(const auto& action) {
  try {
    action();
  } catch (const platform::Exception& error) {
    return error.what();
  }
  return "(nothing thrown)";
}

TEST(Layout, PanelOnTheRightAndMemoFillingTheRest) {
  Window window;
  RECT client;
  ::GetClientRect(native(window.form->Handle()), &client);
  RECT memo;
  ::GetWindowRect(native(window.memo->Handle()), &memo);
  RECT list;
  ::GetClientRect(::GetParent(native(window.list->Handle())), &list);
  EXPECT_EQ(window.panel->Width(), 133);
  EXPECT_EQ(memo.right - memo.left, client.right - 133);
  EXPECT_EQ(window.list->Width(), 131);  // inside the one-pixel bevel
  EXPECT_EQ(window.list->Height(), client.bottom - 2);
  window.form->SetOuterSize(700, 400);
  ::GetClientRect(native(window.form->Handle()), &client);
  ::GetWindowRect(native(window.memo->Handle()), &memo);
  EXPECT_EQ(memo.right - memo.left, client.right - 133);
}

TEST(Memo, SelectionOffsetsAsTheHighlightUsesThem) {
  Window window;
  window.memo->SetText("subme=7 me=7 ");
  EXPECT_EQ(window.selection(), std::make_pair(DWORD{0}, DWORD{0}));

  window.memo->SetSelStart(3);
  window.memo->SetSelLength(5);
  EXPECT_EQ(window.selection(), std::make_pair(DWORD{3}, DWORD{8}));
  EXPECT_EQ(window.memo->SelStart(), 3);
  EXPECT_EQ(window.memo->SelLength(), 5);

  // -1 drops the selection and leaves the caret at its end; the next length
  // selects from there, fewer characters at the end of the text.
  window.memo->SetSelStart(-1);
  EXPECT_EQ(window.selection(), std::make_pair(DWORD{8}, DWORD{8}));
  window.memo->SetSelLength(100);
  EXPECT_EQ(window.selection(), std::make_pair(DWORD{8}, DWORD{13}));

  window.memo->SelectAll();
  EXPECT_EQ(window.selection(), std::make_pair(DWORD{0}, DWORD{13}));
}

TEST(Memo, TextIsBytesUpToTheFirstZero) {
  Window window;
  const struct {
    const char* name;
    std::string set;
    std::string read;
  } rows[] = {
      {"plain", "a=1 b=2 ", "a=1 b=2 "},
      {"cut at byte 0", "a=1"s + '\0' + " b=2", "a=1"},
      {"high bytes", "x=\xe9\xfc\xff ", "x=\xe9\xfc\xff "},
      {"line breaks", "a\r\nb", "a\r\nb"},
      {"empty", "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    window.memo->SetText(row.set);
    EXPECT_EQ(window.memo->Text(), row.read);
  }
  // A long text: no limit of 30000 characters, as the system's edit control
  // would have by default.
  std::string long_text;
  while (long_text.size() < 40000) long_text += std::string(70, 'x') + "\r\n";
  window.memo->SetText(long_text);
  EXPECT_EQ(window.memo->Text().size(), long_text.size());
}

TEST(ListBox, SortedAddsFollowEntryLessWithEqualEntriesBehind) {
  Window window;
  window.list->SetSorted(true);
  const std::vector<std::string> added = {
      "ref=3", "Me=1", "b=2",   "_under", "me=1", "A=0", "a=0", "\xe9=1", "ref=3"s + '\0' + " x",
      "[x",    "0=9",  "me=10",
  };
  for (const std::string& entry : added) window.list->Add(entry);

  // The reference: the stored texts (up to byte 0), stably sorted.
  std::vector<std::string> stored;
  for (const std::string& entry : added) stored.push_back(entry.substr(0, entry.find('\0')));
  std::vector<std::string_view> expected(stored.begin(), stored.end());
  corvalin::sort_entries(expected);
  EXPECT_EQ(window.entries(), std::vector<std::string>(expected.begin(), expected.end()));
  // Equal entries in the order they came: "Me=1" before "me=1".
  const auto entries = window.entries();
  EXPECT_LT(std::find(entries.begin(), entries.end(), "Me=1"),
            std::find(entries.begin(), entries.end(), "me=1"));
}

TEST(ListBox, ChangingSortedRebuildsKeepingSelectionByPosition) {
  Window window;
  for (const char* entry : {"c=3", "a=1", "b=2"}) window.list->Add(entry);
  window.list->SetItemIndex(1);
  window.list->SetSorted(true);
  EXPECT_EQ(window.entries(), (std::vector<std::string>{"a=1", "b=2", "c=3"}));
  EXPECT_EQ(window.list->ItemIndex(), 1);
  window.list->SetSorted(false);
  EXPECT_EQ(window.entries(), (std::vector<std::string>{"a=1", "b=2", "c=3"}));
  window.list->Add("0=0");
  EXPECT_EQ(window.list->Item(3), "0=0");
}

bool longer_first(std::string_view a, std::string_view b) {
  return a.size() > b.size();
}

// The order is the window's to give; another one on a sorted list sorts it again.
TEST(ListBox, SortedKeepsTheOrderItIsGiven) {
  Window window;
  window.list->SetSorted(true);
  for (const char* entry : {"b", "a", "B", "a=1"}) window.list->Add(entry);
  EXPECT_EQ(window.entries(), (std::vector<std::string>{"a", "a=1", "b", "B"}));
  window.list->SetSortOrder(nullptr);  // bytes by value
  EXPECT_EQ(window.entries(), (std::vector<std::string>{"B", "a", "a=1", "b"}));
  window.list->SetSortOrder(longer_first);
  EXPECT_EQ(window.entries(), (std::vector<std::string>{"a=1", "B", "a", "b"}));
  window.list->Add("c=22");
  EXPECT_EQ(window.list->Item(0), "c=22");
}

TEST(ListBox, IndexesWithoutAnEntry) {
  Window window;
  EXPECT_EQ(message_of([&] { (void)window.list->Selected(0); }), "List index out of bounds (0)");
  window.list->Add("a=1");
  EXPECT_EQ(message_of([&] { (void)window.list->Item(1); }), "List index out of bounds (1)");
  EXPECT_EQ(message_of([&] { (void)window.list->Item(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(message_of([&] { (void)window.list->Selected(-1); }), "List index out of bounds (-1)");
  window.list->SetItemIndex(0);
  EXPECT_TRUE(window.list->Selected(0));
  window.list->SetItemIndex(5);  // selects nothing, reports nothing
  EXPECT_EQ(window.list->ItemIndex(), -1);
  EXPECT_FALSE(window.list->Selected(0));
  window.list->Clear();
  EXPECT_EQ(window.list->Count(), 0);
}

// Text pixels of an entry's row: what the list drew there, darker than its
// background.
int text_pixels(::HWND list, int index) {
  RECT row;
  ::SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row));
  const ::HDC dc = ::GetDC(list);
  int dark = 0;
  for (int y = row.top; y < row.bottom; ++y) {
    for (int x = row.left; x < row.right; ++x) {
      const COLORREF pixel = ::GetPixel(dc, x, y);
      dark += GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 96;
    }
  }
  ::ReleaseDC(list, dc);
  return dark;
}

TEST(ListBox, MarkedEntriesAreDrawnBoldWithTheirTextUnchanged) {
  Window window;
  for (const char* entry : {"ref=6 ", "ref=6 ", "me=hex "}) window.list->Add(entry);
  window.list->SetItemMarked(1, true);
  EXPECT_EQ(window.entries(), (std::vector<std::string>{"ref=6 ", "ref=6 ", "me=hex "}));
  EXPECT_FALSE(window.list->ItemMarked(0));
  EXPECT_TRUE(window.list->ItemMarked(1));
  EXPECT_EQ(message_of([&] { window.list->SetItemMarked(3, true); }),
            "List index out of bounds (3)");
  EXPECT_EQ(message_of([&] { (void)window.list->ItemMarked(-1); }),
            "List index out of bounds (-1)");

  window.form->Show();
  ::UpdateWindow(native(window.list->Handle()));
  corvalin_test::pump_messages();
  const int plain = text_pixels(native(window.list->Handle()), 0);
  EXPECT_GT(plain, 0);
  EXPECT_GT(text_pixels(native(window.list->Handle()), 1), plain);

  window.list->SetItemMarked(1, false);
  EXPECT_FALSE(window.list->ItemMarked(1));
  window.list->Clear();
  window.list->Add("a");
  EXPECT_FALSE(window.list->ItemMarked(0));
}

TEST(ListBox, AMarkStaysWithItsEntryWhenASortedAddGoesInAhead) {
  Window window;
  window.list->SetSorted(true);
  for (const char* entry : {"b", "d"}) window.list->Add(entry);
  window.list->SetItemMarked(1, true);
  window.list->Add("a");
  EXPECT_EQ(window.entries(), (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_FALSE(window.list->ItemMarked(1));
  EXPECT_TRUE(window.list->ItemMarked(2));
}

TEST(StatusBar, OneLineOfBytesAlongTheBottomUnderThePanes) {
  Window window;
  auto* bar = new platform::TStatusBar(window.form, window.form);
  bar->SetSimpleText("x264 preset slow + tune film, 3 changed");
  EXPECT_EQ(bar->SimpleText(), "x264 preset slow + tune film, 3 changed");
  bar->SetSimpleText("n=\xe9\x80\xff\0tail"s);
  EXPECT_EQ(bar->SimpleText(), "n=\xe9\x80\xff");

  RECT client;
  ::GetClientRect(native(window.form->Handle()), &client);
  const auto rect_in_form = [&](platform::TWinControl& control) {
    RECT area;
    ::GetWindowRect(native(control.Handle()), &area);
    ::MapWindowPoints(nullptr, native(window.form->Handle()), reinterpret_cast<POINT*>(&area), 2);
    return area;
  };
  const RECT status = rect_in_form(*bar);
  EXPECT_EQ(status.left, 0);
  EXPECT_EQ(status.right, client.right);
  EXPECT_EQ(status.bottom, client.bottom);
  EXPECT_GT(status.bottom - status.top, 8);
  EXPECT_EQ(rect_in_form(*window.memo).bottom, status.top);
  EXPECT_EQ(rect_in_form(*window.panel).bottom, status.top);
  EXPECT_EQ(window.panel->Width(), 133);
}

TEST(ListBox, ClickEventForTheUsersSelectionsOnly) {
  Window window;
  window.form->Show();
  corvalin_test::pump_messages();
  int clicks = 0;
  window.list->OnClick = [&](platform::TObject* sender) {
    EXPECT_EQ(sender, window.list);
    ++clicks;
  };
  for (const char* entry : {"a=1", "b=2", "c=3"}) window.list->Add(entry);
  window.list->SetItemIndex(0);
  EXPECT_EQ(clicks, 0);

  const ::HWND list = native(window.list->Handle());
  RECT item;
  ::SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  const LPARAM at = MAKELPARAM(item.left + 2, item.top + 2);
  for (int round = 0; round < 2; ++round) {  // the second click is on the selected entry
    ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(list, WM_LBUTTONUP, 0, at);
  }
  EXPECT_EQ(window.list->ItemIndex(), 1);
  EXPECT_EQ(clicks, 2);

  ::SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(window.list->ItemIndex(), 2);
  EXPECT_EQ(clicks, 3);
}

TEST(Menu, CheckMarkAndCommandThroughTheRealMenu) {
  Window window;
  auto* menu = new platform::TMainMenu(window.form);
  auto* options = new platform::TMenuItem(window.form, nullptr, "Options");
  auto* sort = new platform::TMenuItem(window.form, options, "Sort List");
  auto* exit = new platform::TMenuItem(window.form, nullptr, "Exit");
  menu->Add(options);
  menu->Add(exit);
  window.form->SetMenu(menu);
  int sorts = 0;
  sort->OnClick = [&](platform::TObject* sender) {
    EXPECT_EQ(sender, sort);
    ++sorts;
  };

  const ::HWND form = native(window.form->Handle());
  const HMENU bar = ::GetMenu(form);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(::GetMenuItemCount(bar), 2);
  const HMENU drop_down = ::GetSubMenu(bar, 0);
  ASSERT_NE(drop_down, nullptr);
  EXPECT_EQ(::GetSubMenu(bar, 1), nullptr);  // "Exit" is a command on the bar
  char caption[32] = {};
  ::GetMenuStringA(drop_down, 0, caption, sizeof caption, MF_BYPOSITION);
  EXPECT_STREQ(caption, "Sort List");

  EXPECT_FALSE(::GetMenuState(drop_down, 0, MF_BYPOSITION) & MF_CHECKED);
  sort->SetChecked(true);
  EXPECT_TRUE(sort->Checked());
  EXPECT_TRUE(::GetMenuState(drop_down, 0, MF_BYPOSITION) & MF_CHECKED);

  ::PostMessageA(form, WM_COMMAND, ::GetMenuItemID(drop_down, 0), 0);
  corvalin_test::pump_messages();
  EXPECT_EQ(sorts, 1);
  sort->Click();
  EXPECT_EQ(sorts, 2);
}

// The modifiers as GetKeyState reads them while the key is handled.
void hold(bool ctrl, bool shift, bool alt) {
  BYTE state[256];
  ::GetKeyboardState(state);
  state[VK_CONTROL] = ctrl ? 0x80 : 0;
  state[VK_SHIFT] = shift ? 0x80 : 0;
  state[VK_MENU] = alt ? 0x80 : 0;
  ::SetKeyboardState(state);
}

TEST(Menu, CaptionsKeepTheirAccessKeysAndDropDownItemsShowTheirKeys) {
  Window window;
  auto* menu = new platform::TMainMenu(window.form);
  auto* edit = new platform::TMenuItem(window.form, nullptr, "&Edit");
  auto* paste = new platform::TMenuItem(window.form, edit, "&Paste && go");
  auto* exit = new platform::TMenuItem(window.form, nullptr, "E&xit");
  menu->Add(edit);
  menu->Add(exit);
  window.form->SetMenu(menu);
  paste->SetShortCut("Ctrl+Shift+V");
  paste->SetSecondaryShortCuts({"Ctrl+V"});
  exit->SetShortCut("Ctrl+Q");
  const HMENU bar = ::GetMenu(native(window.form->Handle()));
  const auto text = [](HMENU of, int position) {
    char caption[64] = {};
    ::GetMenuStringA(of, static_cast<UINT>(position), caption, sizeof caption, MF_BYPOSITION);
    return std::string(caption);
  };
  EXPECT_EQ(text(bar, 0), "&Edit");
  EXPECT_EQ(text(bar, 1), "E&xit") << "a bar entry shows no keys";
  EXPECT_EQ(text(::GetSubMenu(bar, 0), 0), "&Paste && go\tCtrl+Shift+V");
  EXPECT_EQ(paste->Caption(), "&Paste && go");
}

// The message loop hands keys to the form (form_key) before the focused
// control: a shortcut runs its item, except where the pane edits with it.
TEST(Menu, ShortcutsRunTheirItemUnlessTheTextPaneEditsWithTheKeys) {
  Window window;
  auto* menu = new platform::TMainMenu(window.form);
  auto* edit = new platform::TMenuItem(window.form, nullptr, "&Edit");
  auto* paste = new platform::TMenuItem(window.form, edit, "&Paste");
  auto* about = new platform::TMenuItem(window.form, edit, "&About");
  auto* exit = new platform::TMenuItem(window.form, nullptr, "E&xit");
  menu->Add(edit);
  menu->Add(exit);
  window.form->SetMenu(menu);
  paste->SetShortCut("Ctrl+Shift+V");
  paste->SetSecondaryShortCuts({"Ctrl+V"});
  about->SetShortCut("F1");
  exit->SetShortCut("Ctrl+Q");
  std::vector<std::string> ran;
  paste->OnClick = [&](platform::TObject*) { ran.push_back("paste"); };
  about->OnClick = [&](platform::TObject*) { ran.push_back("about"); };
  exit->OnClick = [&](platform::TObject*) { ran.push_back("exit"); };
  window.form->Show();
  corvalin_test::pump_messages();

  const struct {
    const char* name;
    platform::TWinControl* focus;
    bool ctrl, shift, alt;
    WPARAM key;
    bool used;
    const char* runs;  // "" for nothing
  } cases[] = {
      {"Ctrl+Shift+V in the list", window.list, true, true, false, 'V', true, "paste"},
      {"Ctrl+V in the list", window.list, true, false, false, 'V', true, "paste"},
      {"Ctrl+V in the pane pastes there", window.memo, true, false, false, 'V', false, ""},
      {"Ctrl+Shift+V in the pane", window.memo, true, true, false, 'V', true, "paste"},
      {"Ctrl+A in the pane", window.memo, true, false, false, 'A', false, ""},
      {"F1", window.memo, false, false, false, VK_F1, true, "about"},
      {"Shift+F1 is another key", window.list, false, true, false, VK_F1, false, ""},
      {"Ctrl+Q on a bar entry", window.list, true, false, false, 'Q', true, "exit"},
      {"Alt+Q is another key", window.list, false, false, true, 'Q', false, ""},
      {"Alt+F4 is the system's", window.list, false, false, true, VK_F4, false, ""},
      {"Ctrl alone", window.list, true, false, false, VK_CONTROL, false, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ran.clear();
    ::SetFocus(native(row.focus->Handle()));
    hold(row.ctrl, row.shift, row.alt);
    EXPECT_EQ(platform::win32::form_key(*window.form, row.key), row.used);
    hold(false, false, false);
    EXPECT_EQ(ran, *row.runs ? std::vector<std::string>{row.runs} : std::vector<std::string>{});
  }
}

TEST(ListBox, CtrlCInTheListCopiesTheSelectedEntry) {
  Window window;
  window.list->Add("ref=3 ");
  window.list->Add("me=\xe9\x80 ");
  window.form->Show();
  corvalin_test::pump_messages();
  ::SetFocus(native(window.list->Handle()));
  platform::Clipboard().SetAsText("before");
  hold(true, false, false);
  EXPECT_TRUE(platform::win32::form_key(*window.form, 'C'));
  EXPECT_EQ(platform::Clipboard().AsText(), "before") << "nothing selected, nothing copied";
  for (const auto& [index, key] : {std::pair{1, WPARAM{'C'}}, std::pair{0, WPARAM{VK_INSERT}}}) {
    window.list->SetItemIndex(index);
    EXPECT_TRUE(platform::win32::form_key(*window.form, key));
    EXPECT_EQ(platform::Clipboard().AsText(), window.entries()[static_cast<std::size_t>(index)]);
  }
  hold(false, false, false);
  EXPECT_FALSE(platform::win32::form_key(*window.form, 'C')) << "C alone is type-ahead";
}

}  // namespace

TEST(OpenDialogWin32, FilterIsVideoStreamsThenAllFiles) {
  const std::string text = platform::dialog_filter_text(platform::stream_file_filters());
  const std::string all = "All files\0*.*\0\0"s;
  ASSERT_GT(text.size(), all.size());
  EXPECT_EQ(text.substr(text.size() - all.size()), all);
  EXPECT_EQ(text.substr(0, 14), "Video streams\0"s);
  EXPECT_NE(text.find("*.264;"), std::string::npos);
  EXPECT_NE(text.find(";*.mkv;"), std::string::npos);
  EXPECT_EQ(platform::dialog_filter_text({}), "\0"s);
}
