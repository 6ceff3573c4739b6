// The memo, list, panel and menu as real Win32 controls: what the window code
// relies on of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/entry_order.hpp"
#include "platform/application.hpp"
#include "platform/clipboard.hpp"
#include "platform/form.hpp"
#include "platform/input_query.hpp"
#include "platform/list_box.hpp"
#include "platform/list_view.hpp"
#include "platform/memo.hpp"
#include "platform/menu.hpp"
#include "platform/open_dialog.hpp"
#include "platform/panel.hpp"
#include "platform/splitter.hpp"
#include "platform/status_bar.hpp"
#include "platform/win32/native.hpp"

#include <commctrl.h>

#include "../list_box_items.hpp"
#include "main_window_layout.hpp"
#include "message_pump.hpp"

using namespace std::string_literals;

namespace {

using platform::win32::native;

// The main window's arrangement, with the order the window sorts by.
struct Window : corvalin_test::MainWindowLayout {
  // Giving an order does not sort yet: entries stay as they were added until SetSorted(true).
  Window() { list->SetSortOrder(corvalin::entry_less); }
};

// Returns the message of a platform::Exception, or a fixed text when the action returns normally,
// so a missing exception shows up as an ordinary mismatch. Exceptions of other types pass through
// and fail the test.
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
  // Only the difference of the edges is used, so it does not matter that the memo's rectangle is
  // in screen coordinates and the client area is not.
  EXPECT_EQ(memo.right - memo.left, client.right - 133);
  EXPECT_EQ(window.list->Width(), 131);  // inside the one-pixel bevel
  // The bevel takes one pixel at the top and one at the bottom, as it takes 133 - 131 = 2 from the
  // width.
  EXPECT_EQ(window.list->Height(), client.bottom - 2);
  // After a resize the panel keeps its 133 pixels and the memo takes up the whole change.
  window.form->SetOuterSize(700, 400);
  ::GetClientRect(native(window.form->Handle()), &client);
  ::GetWindowRect(native(window.memo->Handle()), &memo);
  EXPECT_EQ(memo.right - memo.left, client.right - 133);
}

TEST(Memo, SelectionOffsetsAsTheHighlightUsesThem) {
  Window window;
  // 13 characters. Offsets 3 to 8 cover the "me=7 " inside "subme=7 ", which is what start 3 and
  // length 5 select below.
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
  // 8 + 100 would lie far behind the text, so the end is cut to 13.
  window.memo->SetSelLength(100);
  EXPECT_EQ(window.selection(), std::make_pair(DWORD{8}, DWORD{13}));

  window.memo->SelectAll();
  EXPECT_EQ(window.selection(), std::make_pair(DWORD{0}, DWORD{13}));
}

TEST(Memo, TextIsBytesUpToTheFirstZero) {
  Window window;
  // What is set and what is read back differ only in the row with a byte 0. Bytes above 0x7F and
  // CR LF must come back unchanged.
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
  // Lines of 72 bytes until 40000 is reached: 556 lines, 40032 bytes.
  window.memo->SetText(long_text);
  EXPECT_EQ(window.memo->Text().size(), long_text.size());
}

TEST(ListBox, SortedAddsFollowEntryLessWithEqualEntriesBehind) {
  Window window;
  // Sorting is on before the first Add, so every entry has to find its place on insertion, not in
  // one sort at the end.
  window.list->SetSorted(true);
  const std::vector<std::string> added = {
      "ref=3", "Me=1", "b=2",   "_under", "me=1", "A=0", "a=0", "\xe9=1", "ref=3"s + '\0' + " x",
      "[x",    "0=9",  "me=10",
  };
  for (const std::string& entry : added) window.list->Add(entry);

  // The reference: the stored texts (up to byte 0), stably sorted.
  std::vector<std::string> stored;
  // Without a byte 0, find gives npos and substr keeps the whole entry. The last "ref=3" is cut to
  // a duplicate of the first.
  for (const std::string& entry : added) stored.push_back(entry.substr(0, entry.find('\0')));
  // These views point into stored, which must stay unchanged until the comparison is done.
  std::vector<std::string_view> expected(stored.begin(), stored.end());
  corvalin::sort_entries(expected);
  EXPECT_EQ(window.entries(), std::vector<std::string>(expected.begin(), expected.end()));
  // Equal entries in the order they came: "Me=1" before "me=1".
  const auto entries = window.entries();
  // Compares positions, so a smaller iterator means nearer the top of the list.
  EXPECT_LT(std::find(entries.begin(), entries.end(), "Me=1"),
            std::find(entries.begin(), entries.end(), "me=1"));
}

TEST(ListBox, ChangingSortedRebuildsKeepingSelectionByPosition) {
  Window window;
  for (const char* entry : {"c=3", "a=1", "b=2"}) window.list->Add(entry);
  // Selects "a=1". After sorting, index 1 is still selected but now holds "b=2": the position is
  // kept, not the entry.
  window.list->SetItemIndex(1);
  window.list->SetSorted(true);
  EXPECT_EQ(window.entries(), (std::vector<std::string>{"a=1", "b=2", "c=3"}));
  EXPECT_EQ(window.list->ItemIndex(), 1);
  // Switching sorting off does not bring back the order of adding. The next entry goes to the end,
  // although "0=0" would sort first.
  window.list->SetSorted(false);
  EXPECT_EQ(window.entries(), (std::vector<std::string>{"a=1", "b=2", "c=3"}));
  window.list->Add("0=0");
  EXPECT_EQ(window.list->Item(3), "0=0");
}

// Entries of equal length are equal in this order, which is why the test can see whether sorting
// keeps their previous sequence.
bool longer_first(std::string_view a, std::string_view b) {
  return a.size() > b.size();
}

// The order is the window's to give; another one on a sorted list sorts it again.
TEST(ListBox, SortedKeepsTheOrderItIsGiven) {
  Window window;
  window.list->SetSorted(true);
  for (const char* entry : {"b", "a", "B", "a=1"}) window.list->Add(entry);
  // The order from the Window constructor puts "b" and "B" together whatever their case; being
  // equal, they stay as added.
  EXPECT_EQ(window.entries(), (std::vector<std::string>{"a", "a=1", "b", "B"}));
  window.list->SetSortOrder(nullptr);  // bytes by value
  // By byte value "B" (0x42) comes before "a" (0x61).
  EXPECT_EQ(window.entries(), (std::vector<std::string>{"B", "a", "a=1", "b"}));
  window.list->SetSortOrder(longer_first);
  // "a=1" has three characters and moves to the front. The three single letters tie and keep the
  // byte order they had just before.
  EXPECT_EQ(window.entries(), (std::vector<std::string>{"a=1", "B", "a", "b"}));
  window.list->Add("c=22");
  // Four characters beat three, so an entry added later follows the new order too.
  EXPECT_EQ(window.list->Item(0), "c=22");
}

TEST(ListBox, IndexesWithoutAnEntry) {
  Window window;
  // In an empty list even index 0 is out of range, and the message carries the index that was
  // asked for.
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

// The ink of an entry's row: how much darker than white the list drew it,
// summed over the row's pixels. Bold strokes carry more ink whatever the
// font; a count of pixels past a darkness threshold does not hold for every
// font (Liberation Sans, which Wine takes when it is installed, draws its
// bold with fewer fully dark pixels than its regular).
long text_pixels(::HWND list, int index) {
  RECT row;
  ::SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row));
  const ::HDC dc = ::GetDC(list);
  long ink = 0;
  for (int y = row.top; y < row.bottom; ++y) {
    for (int x = row.left; x < row.right; ++x) {
      const COLORREF pixel = ::GetPixel(dc, x, y);
      ink += 3 * 255 - (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel));
    }
  }
  ::ReleaseDC(list, dc);
  return ink;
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
  const long plain = text_pixels(native(window.list->Handle()), 0);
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
  // Marks "d" at index 1. Adding "a" pushes it to index 2 and the mark has to go along; index 1
  // then holds the unmarked "b".
  window.list->SetItemMarked(1, true);
  window.list->Add("a");
  EXPECT_EQ(window.entries(), (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_FALSE(window.list->ItemMarked(1));
  EXPECT_TRUE(window.list->ItemMarked(2));
}

// Pixels below the list's first row that differ from its background, once
// what the list made invalid is painted (no more): only a hint of more than
// one line draws there while the list holds one entry.
int pixels_below_first_row(::HWND list) {
  ::UpdateWindow(list);
  corvalin_test::pump_messages();
  RECT client;
  ::GetClientRect(list, &client);
  const int row = static_cast<int>(::SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  const ::HDC dc = ::GetDC(list);
  const COLORREF background = ::GetPixel(dc, client.right - 1, client.bottom - 1);
  int drawn = 0;
  for (int y = row + 1; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) drawn += ::GetPixel(dc, x, y) != background;
  }
  ::ReleaseDC(list, dc);
  return drawn;
}

TEST(ListBox, PlaceholderShowsOnlyWhileTheListIsEmptyAndIsNoEntry) {
  Window window;
  const ::HWND list = native(window.list->Handle());
  window.form->Show();
  corvalin_test::pump_messages();
  EXPECT_EQ(pixels_below_first_row(list), 0);
  // UTF-8, as file names are.
  const std::string hint = "No encoder settings in caf\xC3\xA9 \xE6\x97\xA5.265";
  window.list->SetPlaceholder(hint);
  EXPECT_EQ(window.list->Placeholder(), hint);
  EXPECT_EQ(window.list->Count(), 0);
  EXPECT_EQ(::SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_GT(pixels_below_first_row(list), 0);

  // The first entry takes the whole hint away, not only its own row;
  // clearing brings it back.
  window.list->Add("ref=3 ");
  EXPECT_EQ(pixels_below_first_row(list), 0);
  EXPECT_EQ(window.entries(), std::vector<std::string>{"ref=3 "});
  window.list->Clear();
  EXPECT_GT(pixels_below_first_row(list), 0);
  window.list->SetPlaceholder("");
  EXPECT_EQ(pixels_below_first_row(list), 0);
}

// The control keeps no entries: it counts the source's rows and has them
// drawn; LB_GETTEXT and LB_GETTEXTLEN answer with their bytes all the same.
TEST(ListBox, ASourcesEntriesAreCountedDrawnAndReadAsTheControlsOwn) {
  Window window;
  corvalin_test::VectorSource source;
  for (int i = 0; i < 200'000; ++i) source.entries.push_back("e" + std::to_string(i) + " ");
  source.entries[1] = "cut\0here"s;
  source.marked = {2};
  window.list->SetSorted(true);  // the source orders its own entries
  window.list->SetSource(&source);
  window.form->Show();
  const ::HWND list = native(window.list->Handle());
  ::UpdateWindow(list);
  corvalin_test::pump_messages();
  EXPECT_LT(source.asked, 1000u);

  EXPECT_EQ(::SendMessageA(list, LB_GETCOUNT, 0, 0), 200'000);
  EXPECT_EQ(window.list->Count(), 200'000);
  EXPECT_EQ(window.list->Item(1), "cut");
  EXPECT_EQ(::SendMessageA(list, LB_GETTEXTLEN, 199'999, 0), 8);
  char text[16] = {};
  EXPECT_EQ(::SendMessageA(list, LB_GETTEXT, 199'999, reinterpret_cast<LPARAM>(text)), 8);
  EXPECT_STREQ(text, "e199999 ");
  EXPECT_EQ(::SendMessageA(list, LB_GETTEXTLEN, 200'000, 0), LB_ERR);
  EXPECT_TRUE(window.list->ItemMarked(2));
  EXPECT_FALSE(window.list->ItemMarked(3));
  EXPECT_GT(text_pixels(list, 2), text_pixels(list, 3));

  window.list->SetItemIndex(199'999);
  corvalin_test::pump_messages();
  EXPECT_EQ(window.list->ItemIndex(), 199'999);
  EXPECT_LT(source.asked, 5000u);

  // Added entries go in with the source's, which the list then keeps itself.
  source.entries.resize(3);
  window.list->SetSource(&source);
  window.list->Add("a ");
  source.entries.clear();
  EXPECT_EQ(window.entries(), (std::vector<std::string>{"a ", "e0 ", "cut", "e2 "}));
  EXPECT_TRUE(window.list->ItemMarked(3));
  window.list->SetSource(nullptr);
  EXPECT_EQ(::SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
}

// A typed character selects the next entry that begins with it, as the
// user's selection: it raises a click.
TEST(ListBox, TypeAheadSelectsTheNextEntryWithThatFirstCharacter) {
  Window window;
  window.form->Show();
  corvalin_test::pump_messages();
  int clicks = 0;
  window.list->OnClick = [&](platform::TObject*) { ++clicks; };
  for (const char* entry : {"ref=3 ", "me=hex ", "Mbtree=1 ", "aq=1 "}) window.list->Add(entry);
  window.list->SetItemIndex(0);
  const ::HWND list = native(window.list->Handle());
  const struct {
    char typed;
    int selected;
    int clicks;
  } steps[] = {{'m', 1, 1}, {'m', 2, 2}, {'M', 1, 3}, {'r', 0, 4}, {'r', 0, 4}, {'z', 0, 4}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.typed);
    ::SendMessageA(list, WM_CHAR, static_cast<WPARAM>(step.typed), 0);
    EXPECT_EQ(window.list->ItemIndex(), step.selected);
    EXPECT_EQ(clicks, step.clicks);
  }
}

TEST(StatusBar, OneLineOfBytesAlongTheBottomUnderThePanes) {
  Window window;
  auto* bar = new platform::TStatusBar(window.form, window.form);
  bar->SetSimpleText("x264 preset slow + tune film, 3 changed");
  EXPECT_EQ(bar->SimpleText(), "x264 preset slow + tune film, 3 changed");
  // The s suffix passes the byte 0 and "tail" on to the bar, which shows only what stands before
  // the zero.
  bar->SetSimpleText("n=\xe9\x80\xff\0tail"s);
  EXPECT_EQ(bar->SimpleText(), "n=\xe9\x80\xff");

  RECT client;
  ::GetClientRect(native(window.form->Handle()), &client);
  // Turns a control's screen rectangle into the form's client coordinates. The 2 stands for the
  // two corner points a RECT consists of, so both are converted in one call.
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
  // Memo and panel were laid out before the bar existed, so both must have given up height for it.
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
  // A selection made by code changes the index without raising OnClick.
  window.list->SetItemIndex(0);
  EXPECT_EQ(clicks, 0);

  const ::HWND list = native(window.list->Handle());
  RECT item;
  ::SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  // Two pixels inside the row's top left corner. The item rectangle is in the list's client
  // coordinates, which the mouse messages expect.
  const LPARAM at = MAKELPARAM(item.left + 2, item.top + 2);
  for (int round = 0; round < 2; ++round) {  // the second click is on the selected entry
    ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(list, WM_LBUTTONUP, 0, at);
  }
  // Sent messages are handled before the call returns, so index and count can be read without
  // pumping.
  EXPECT_EQ(window.list->ItemIndex(), 1);
  EXPECT_EQ(clicks, 2);

  ::SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(window.list->ItemIndex(), 2);
  EXPECT_EQ(clicks, 3);
}

// A list view row's cell as the control gives it to be drawn.
std::string list_view_text(::HWND control, int row, int column) {
  char text[256] = {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ::SendMessageA(control, LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
  return text;
}

// The control asks for the text of the rows it shows: what it gives back is
// the rows added, or the caller's source, cut at byte 0.
TEST(ListView, TheControlShowsRowsAddedAndRowsFromASource) {
  Window window;
  auto* list = new platform::TListView(window.form, window.form);
  list->SetColumns({{"key", 60}, {"value", 60}});
  const ::HWND control = native(list->Handle());
  const auto shown = [control](int row, int column) {
    return list_view_text(control, row, column);
  };
  list->AddRow({"ref", "3"}, false);
  list->AddRow({"me", "hex\0x"s}, true);
  EXPECT_EQ(::SendMessageA(control, LVM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(shown(1, 1), "hex");
  EXPECT_TRUE(list->RowMarked(1));

  std::vector<std::vector<std::string>> rows = {{"a", "1"}, {"b", "\xE9"}, {"c", "3"}};
  list->SetRowSource(
      {[&](int row, int column) -> std::string_view {
         return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
       },
       {}});
  list->SourceRowsChanged(3, 0);
  EXPECT_EQ(::SendMessageA(control, LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(shown(2, 0), "c");
  EXPECT_EQ(shown(1, 1), "\xE9");
  EXPECT_EQ(list->Cell(0, 1), "1");
  EXPECT_FALSE(list->RowMarked(2));
  list->SetSelected(2);
  rows.push_back({"d", "4"});
  list->SourceRowsChanged(4, 3);
  EXPECT_EQ(list->Selected(), 2);
  EXPECT_EQ(shown(3, 0), "d");
  list->Clear();
  EXPECT_EQ(list->RowCount(), 0);
  EXPECT_EQ(::SendMessageA(control, LVM_GETITEMCOUNT, 0, 0), 0);
}

// A column that keeps its end gives the control a cell too wide with its
// start cut to "...", measured in the row's font; Cell keeps it whole. The
// heading marked as sorted is the one the list was told.
TEST(ListView, AKeptEndColumnCutsTheStartAndTheHeadingShowsTheSort) {
  Window window;
  auto* list = new platform::TListView(window.form, window.form);
  list->SetColumns({{"path", 90, true}, {"ref", 40}});
  const ::HWND control = native(list->Handle());
  const auto shown = [control](int row, int column) {
    return list_view_text(control, row, column);
  };
  const std::string whole = "C:\\clips\\holiday\\2026\\camera\\day-one\\a.264";
  const struct {
    const char* name;
    bool marked;
  } cases[] = {{"plain", false}, {"marked, in bold", true}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    list->Clear();
    list->AddRow({whole, "3"}, row.marked);
    list->AddRow({"b.264", "5"}, row.marked);
    const std::string cut = shown(0, 0);
    EXPECT_TRUE(cut.starts_with("...")) << cut;
    EXPECT_TRUE(cut.ends_with("a.264")) << cut;
    EXPECT_LT(cut.size(), whole.size());
    EXPECT_EQ(shown(1, 0), "b.264") << "fits: whole";
    EXPECT_EQ(list->Cell(0, 0), whole);
  }

  const auto header = reinterpret_cast<::HWND>(::SendMessageA(control, LVM_GETHEADER, 0, 0));
  const auto format = [header](int column) {
    HDITEMA item{};
    item.mask = HDI_FORMAT;
    ::SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(column),
                   reinterpret_cast<LPARAM>(&item));
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
  };
  EXPECT_EQ(format(0) | format(1), 0);
  list->SetSortMark(1, true);
  EXPECT_EQ(format(1), HDF_SORTUP);
  list->SetSortMark(0, false);
  EXPECT_EQ(format(0), HDF_SORTDOWN);
  EXPECT_EQ(format(1), 0);
  list->SetSortMark(-1, true);
  EXPECT_EQ(format(0) | format(1), 0);
}

// A size wider and higher than the screen, as a large design at 144 dpi asks
// for, is held to the work area, and the window is centred within it.
TEST(Form, AnOuterSizeLargerThanTheScreenIsHeldToTheWorkArea) {
  auto* form = new platform::TForm();
  form->SetOuterSize(5000, 4000);
  form->SetPositionDesktopCenter();
  form->Show();
  corvalin_test::pump_messages();
  const ::HWND window = native(form->Handle());
  RECT work;
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT outer;
  ::GetWindowRect(window, &outer);
  EXPECT_GE(outer.left, work.left);
  EXPECT_GE(outer.top, work.top);
  EXPECT_LE(outer.right, work.right);
  EXPECT_LE(outer.bottom, work.bottom);
  delete form;
}

TEST(Form, BringToFrontMakesTheFormTheActiveWindow) {
  Window window;
  auto* other = new platform::TForm();
  other->Show();
  corvalin_test::pump_messages();
  ASSERT_EQ(::GetActiveWindow(), native(other->Handle()));
  window.form->BringToFront();
  corvalin_test::pump_messages();
  EXPECT_EQ(::GetActiveWindow(), native(window.form->Handle()));
  EXPECT_EQ(::GetForegroundWindow(), native(window.form->Handle()));
  delete other;
}

TEST(Menu, CheckMarkAndCommandThroughTheRealMenu) {
  Window window;
  auto* menu = new platform::TMainMenu(window.form);
  auto* options = new platform::TMenuItem(window.form, nullptr, "Options");
  // The item gets its place from its parent, options; only the two entries of the bar are added to
  // the menu itself.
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
  // Still one: the posted command ran the handler, and SetChecked before it did not.
  EXPECT_EQ(sorts, 1);
  sort->Click();
  EXPECT_EQ(sorts, 2);
}

// The main window's arrangement with its minimums and the splitter on the
// panel's left edge.
struct Split : Window {
  Split() {
    memo->SetMinSize(120, 60);
    panel->SetMinSize(50, -1);
    splitter = new platform::TSplitter(form, form);
  }

  RECT rect_in_form(platform::TWinControl& control) const {
    RECT area;
    ::GetWindowRect(native(control.Handle()), &area);
    ::MapWindowPoints(nullptr, native(form->Handle()), reinterpret_cast<POINT*>(&area), 2);
    return area;
  }
  int client_width() const {
    RECT client;
    ::GetClientRect(native(form->Handle()), &client);
    return client.right;
  }

  // The mouse as the system reports it to the captured bar: in the bar's
  // client coordinates, which move with the bar.
  void mouse(UINT message, WPARAM keys, POINT screen) const {
    const ::HWND bar = native(splitter->Handle());
    ::ScreenToClient(bar, &screen);
    ::SendMessageA(bar, message, keys, MAKELPARAM(screen.x, screen.y));
  }
  POINT grip() const {
    RECT bar;
    ::GetWindowRect(native(splitter->Handle()), &bar);
    return {bar.left + 1, (bar.top + bar.bottom) / 2};
  }
  void drag(int dx) const {
    const POINT from = grip();
    const POINT to{from.x + dx, from.y};
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, from);
    mouse(WM_MOUSEMOVE, MK_LBUTTON, to);
    mouse(WM_LBUTTONUP, 0, to);
    corvalin_test::pump_messages();
  }

  platform::TSplitter* splitter;
};

TEST(Splitter, StandsOnThePanelsLeftEdgeWithTheSizingCursor) {
  Split window;
  const RECT bar = window.rect_in_form(*window.splitter);
  EXPECT_EQ(window.panel->Width(), 133);
  EXPECT_EQ(bar.right - bar.left, 3);
  EXPECT_EQ(bar.right, window.rect_in_form(*window.panel).left);
  EXPECT_EQ(window.rect_in_form(*window.memo).right, bar.left);
  EXPECT_EQ(bar.bottom - bar.top, window.panel->Height());
  const ::HWND handle = native(window.splitter->Handle());
  ::SendMessageA(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEWE)));
  // No stop for Tab, and a drag leaves the focus where it was.
  EXPECT_FALSE(::GetWindowLongA(handle, GWL_STYLE) & WS_TABSTOP);
  window.memo->SetFocus();
  window.drag(-10);
  EXPECT_TRUE(window.memo->Focused());
}

TEST(Splitter, DragSharesTheWidthWithinBothMinimums) {
  Split window;
  const int client = window.client_width();
  const struct {
    const char* name;
    int dx;
    int panel;
  } rows[] = {
      {"left widens the panel", -60, 193},
      {"right narrows it", 30, 163},
      {"not moved", 0, 163},
      {"far right: the panel keeps its minimum", 1000, 50},
      {"far left: the memo keeps its minimum", -1000, client - 120 - 3},
      {"back from there", 100, client - 120 - 3 - 100},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    window.drag(row.dx);
    EXPECT_EQ(window.panel->Width(), row.panel);
    EXPECT_EQ(window.memo->Width() + 3 + row.panel, client);
    EXPECT_EQ(window.rect_in_form(*window.splitter).right, window.rect_in_form(*window.panel).left);
  }
  // A move without the capture (no press before it) drags nothing.
  const POINT at = window.grip();
  window.mouse(WM_MOUSEMOVE, MK_LBUTTON, {at.x - 40, at.y});
  EXPECT_EQ(window.panel->Width(), client - 120 - 3 - 100);
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST(Splitter, DoubleClickRaisesItsEventAndMovesNothing) {
  Split window;
  int clicks = 0;
  window.splitter->OnDblClick = [&](platform::TObject* sender) {
    EXPECT_EQ(sender, window.splitter);
    ++clicks;
  };
  const POINT at = window.grip();
  for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
    window.mouse(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
  }
  corvalin_test::pump_messages();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(window.panel->Width(), 133);
  EXPECT_EQ(::GetCapture(), nullptr);
  // Its window class takes double-clicks as such.
  EXPECT_TRUE(::GetClassLongA(native(window.splitter->Handle()), GCL_STYLE) & CS_DBLCLKS);
}

// The least size comes from the controls (the memo's minimum, the panel's,
// the status line's height) and from the menu bar's entries on one line; a
// SetWindowPos below it, as the user's dragging of the frame, stops there.
TEST(Form, CannotBeMadeSmallerThanItsControlsAndMenuBarNeed) {
  Split window;
  auto* bar = new platform::TStatusBar(window.form, window.form);
  auto* menu = new platform::TMainMenu(window.form);
  for (const char* caption : {"File", "Edit", "Options", "Exit", "A rather long entry"}) {
    menu->Add(new platform::TMenuItem(window.form, nullptr, caption));
  }
  window.form->SetMenu(menu);
  corvalin_test::pump_messages();
  const int status_height = bar->Height();
  const ::HWND form = native(window.form->Handle());
  const auto outer = [form] {
    RECT area;
    ::GetWindowRect(form, &area);
    return std::make_pair(area.right - area.left, area.bottom - area.top);
  };
  const auto menu_on_one_line = [form] {
    const HMENU shown = ::GetMenu(form);
    RECT first;
    ::GetMenuItemRect(form, shown, 0, &first);
    for (int i = 1; i < ::GetMenuItemCount(shown); ++i) {
      RECT item;
      ::GetMenuItemRect(form, shown, static_cast<UINT>(i), &item);
      if (item.top != first.top) return false;
    }
    return true;
  };

  window.drag(-1000);  // the panel as wide as it goes: it gives way as the window shrinks
  ::SetWindowPos(form, nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  corvalin_test::pump_messages();
  const auto least = outer();
  EXPECT_GT(least.first, 1);
  MINMAXINFO info{};
  ::SendMessageA(form, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, least.first);
  EXPECT_EQ(info.ptMinTrackSize.y, least.second);
  EXPECT_TRUE(menu_on_one_line());
  EXPECT_EQ(window.memo->Height(), 60);
  EXPECT_GE(window.memo->Width(), 120);
  EXPECT_GE(window.panel->Width(), 50);
  EXPECT_EQ(bar->Height(), status_height);
  EXPECT_EQ(window.rect_in_form(*window.memo).right, window.rect_in_form(*window.splitter).left);
  EXPECT_EQ(window.rect_in_form(*window.splitter).right, window.rect_in_form(*window.panel).left);
  EXPECT_EQ(window.rect_in_form(*window.panel).right, window.client_width());
  // The menu bar, wider than the panes need, sets the width.
  EXPECT_GT(window.client_width(), 120 + 3 + 50);

  // A least client area set for the form itself counts as well.
  window.form->SetMinSize(700, 300);
  ::SetWindowPos(form, nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client;
  ::GetClientRect(form, &client);
  EXPECT_EQ(client.right, 700);
  EXPECT_EQ(client.bottom, 300);
}

// Entries the list shows cut: the text, drawn in its row's font from 2
// pixels in, needs more than the list's client area.
int cut_entries(const platform::TListBox& list) {
  const ::HWND handle = native(const_cast<platform::TListBox&>(list).Handle());
  RECT client;
  ::GetClientRect(handle, &client);
  const HDC dc = ::GetDC(handle);
  int cut = 0;
  for (int i = 0; i < list.Count(); ++i) {
    ::SelectObject(
        dc, list.ItemMarked(i) ? platform::win32::ui_bold_font() : platform::win32::ui_font());
    const std::string entry = list.Item(i);
    SIZE extent{};
    ::GetTextExtentPoint32A(dc, entry.data(), static_cast<int>(entry.size()), &extent);
    if (2 + extent.cx > client.right) ++cut;
  }
  ::ReleaseDC(handle, dc);
  return cut;
}

TEST(ListBox, FitWidthShowsTheWidestEntryWholeAndNoMore) {
  Split window;
  std::vector<std::string> many;
  for (int i = 0; i < 60; ++i) many.push_back("keyint=" + std::to_string(i * 37) + " ");
  many.push_back("no-allow-non-conformance ");
  const struct {
    const char* name;
    std::vector<std::string> entries;
    int marked;  // -1: none
  } rows[] = {
      {"plain entries", {"ref=3 ", "no-allow-non-conformance ", "me=hex "}, -1},
      {"the widest marked, in bold", {"ref=3 ", "no-allow-non-conformance "}, 1},
      {"bytes above 0x7f", {"a=1 ", "name=\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9 "}, -1},
      {"more entries than rows, beside the scroll bar", many, -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    window.list->Clear();
    for (const std::string& entry : row.entries) window.list->Add(entry);
    if (row.marked >= 0) window.list->SetItemMarked(row.marked, true);
    const int fit = window.list->FitWidth();
    window.panel->SetWidth(fit + 2);  // the bevel around the list
    EXPECT_EQ(window.list->Width(), fit);
    EXPECT_EQ(cut_entries(*window.list), 0);
    window.panel->SetWidth(fit + 1);
    EXPECT_EQ(cut_entries(*window.list), 1);
  }
  window.list->Clear();
  window.list->Add("no-allow-non-conformance ");
  const int plain = window.list->FitWidth();
  window.list->SetItemMarked(0, true);
  EXPECT_GT(window.list->FitWidth(), plain);
  window.list->Clear();
  EXPECT_EQ(window.list->FitWidth(), window.list->Width());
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

namespace {

// Answers the dialog titled `title` once it shows, as a user would: what its
// box held first goes to `shown`; with text, that is typed and OK pressed,
// without, Cancel.
std::thread answer_dialog(const wchar_t* title, const std::optional<std::wstring>& text,
                          std::wstring& shown) {
  return std::thread([title, text, &shown] {
    // Shown only once it has set up its box: found earlier, the box may still
    // be empty and take its first text after the answer.
    ::HWND dialog = nullptr;
    for (int tries = 0; tries < 1000 && !(dialog && ::IsWindowVisible(dialog)); ++tries) {
      dialog = ::FindWindowW(L"#32770", title);
      if (!(dialog && ::IsWindowVisible(dialog))) ::Sleep(10);
    }
    if (!dialog) return;
    ::HWND edit = ::FindWindowExW(dialog, nullptr, L"Edit", nullptr);
    wchar_t first[256] = {};
    ::GetWindowTextW(edit, first, 256);
    shown = first;
    if (text) ::SetWindowTextW(edit, text->c_str());
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(text ? IDOK : IDCANCEL, BN_CLICKED), 0);
  });
}

TEST(InputQueryWin32, GivesWhatWasTypedOrNothingWhenCancelled) {
  std::wstring shown;
  std::thread user = answer_dialog(L"Open URL", L"https://h/caf\u00e9.mkv", shown);
  const std::optional<std::string> typed =
      platform::InputQuery(nullptr, "Open URL", "URL:", "https://h/");
  user.join();
  EXPECT_EQ(shown, L"https://h/");
  EXPECT_EQ(typed, std::optional<std::string>("https://h/caf\xC3\xA9.mkv"));

  user = answer_dialog(L"Open URL", std::nullopt, shown);
  EXPECT_EQ(platform::InputQuery(nullptr, "Open URL", "URL:"), std::nullopt);
  user.join();
  EXPECT_EQ(shown, L"");
}

}  // namespace
