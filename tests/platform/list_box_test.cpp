/*
 * Drives a TListBox through its own calls and through the Qt view behind it, and compares what the
 * program reads back with what the user would see. Each test gets a fresh list with an order set
 * but sorting still off, and a counter that OnClick raises. Entries go in through Add and are read
 * by entries(); clicks, keys, pixels and geometry go through view(). Tests that depend on input,
 * scrolling or painting show the widget first and wait until it is exposed or active.
 */
#include "platform/list_box.hpp"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/entry_order.hpp"
#include "platform/application.hpp"
#include "platform/clipboard.hpp"
#include "platform/qt/control_impl.hpp"

#include "../list_box_items.hpp"
#include "qt_window_of.hpp"

using namespace std::string_literals;
using platform::TListBox;

namespace {

class ListBox : public testing::Test {
 protected:
  ListBox() {
    list->SetSortOrder(corvalin::entry_less);
    list->OnClick = [this](platform::TObject* sender) {
      EXPECT_EQ(sender, list.get());
      ++clicks;
    };
  }

  void add(const std::vector<std::string>& entries) {
    for (const auto& entry : entries) list->Add(entry);
  }

  std::vector<std::string> entries() const { return corvalin_test::items_of(*list); }

  QAbstractItemView& view() const { return corvalin_test::item_view_of(*list); }

  std::unique_ptr<TListBox> list = std::make_unique<TListBox>(nullptr, nullptr);
  int clicks = 0;
};

}  // namespace

TEST_F(ListBox, AnEntryEndsAtItsFirstByteZero) {
  // The s suffix gives a std::string that holds the zero byte; from a plain literal the string
  // would already end there and the cut would go untested. The third entry ends in an unfinished
  // UTF-8 sequence, which must come back byte for byte.
  list->Add("ref=3\0 "s);
  list->Add("\0x"s);
  list->Add("me=\xE9\x80 ");
  EXPECT_EQ(entries(), (std::vector<std::string>{"ref=3", "", "me=\xE9\x80 "}));
}

TEST_F(ListBox, SortedInsertsFoldCaseAndPutEqualEntriesBehind) {
  // Folding goes to lower case, which the third row pins down: '_' is 0x5F, between 'Z' (0x5A) and
  // 'z' (0x7A), so it comes before "z" only when letters compare as lower case. In the last row
  // sorting turns K, c into c, K; then k goes behind its equal K, and a goes to the front.
  const struct {
    const char* name;
    std::vector<std::string> before;  // added unsorted, then sorting turned on
    std::vector<std::string> added;   // added while sorted
    std::vector<std::string> shown;
  } cases[] = {
      {"case folded", {}, {"b=1 ", "A=2 ", "a=1 ", "B=0 "}, {"a=1 ", "A=2 ", "B=0 ", "b=1 "}},
      {"equal entries keep their order", {}, {"X", "x", "X"}, {"X", "x", "X"}},
      {"bytes above 0x7F after letters", {}, {"\xE9", "z", "_"}, {"_", "z", "\xE9"}},
      {"prefix first", {}, {"ab", "a"}, {"a", "ab"}},
      {"new equal entry behind existing", {"K", "c"}, {"k", "a"}, {"a", "c", "K", "k"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Sorting goes off first because the rows share one list: left on from the row before, it
    // would put the before entries in place as they are added, and turning it on would have
    // nothing left to sort.
    list->SetSorted(false);
    list->Clear();
    add(row.before);
    list->SetSorted(true);
    add(row.added);
    EXPECT_EQ(entries(), row.shown);
  }
}

// Looks at length alone, so entries as long as each other count as equal and show whether a sort
// keeps their order.
bool longer_first(std::string_view a, std::string_view b) {
  return a.size() > b.size();
}

TEST_F(ListBox, SortedKeepsTheOrderItIsGiven) {
  const struct {
    const char* name;
    TListBox::TEntryLess less;  // set after the entries went in sorted
    std::vector<std::string> shown;
  } cases[] = {
      {"none: bytes by value", nullptr, {"B", "a", "a=1", "b"}},
      {"another order sorts again, equal entries in their order",
       longer_first,
       {"a=1", "B", "a", "b"}},
      {"the window's", corvalin::entry_less, {"a", "a=1", "b", "B"}},
  };
  list->SetSorted(true);
  add({"b", "a", "B", "a=1"});
  // Each row starts from b, a, B, a=1 added under the order in force before it, so setting the new
  // order has to sort them again. For the second row they stand as B, a, a=1, b by bytes; longest
  // first moves a=1 ahead and leaves B, a, b as they were.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    list->SetSortOrder(row.less);
    EXPECT_EQ(entries(), row.shown);
    list->Add("c=22");  // goes to its place in the new order
    // "c=22" has four bytes, more than the other entries, so longest first puts it at 0; in the
    // other two orders it comes after b and B and goes last.
    EXPECT_EQ(list->Item(row.less == longer_first ? 0 : list->Count() - 1), "c=22");
    list->SetSorted(false);
    list->Clear();
    list->SetSorted(true);
    add({"b", "a", "B", "a=1"});
  }
}

TEST_F(ListBox, SortedFillMatchesTheStableSortOfExistingThenAddedEntries) {
  // Batches of every size between two reads, compared with sort_entries.
  std::vector<std::string> pool;
  // Few letters and digits make many entries equal: i=1 gives "B1" and i=57 gives "b1", the same
  // but for case, so a merge that swaps equal entries shows up in the comparison.
  for (int i = 0; i < 300; ++i) {
    pool.push_back(std::string(1, "aBbAc"[i % 5]) + std::to_string(i % 7) + (i % 2 ? "" : " "));
  }
  // 300 entries make 300 reads at batch 1, 19 at 16, 18 at 17 and 2 at 150; the last batch is
  // shorter where the size does not divide 300.
  for (const std::size_t batch : {1u, 16u, 17u, 150u}) {
    SCOPED_TRACE(batch);
    list->Clear();
    list->SetSorted(true);
    std::vector<std::string> shown;
    for (std::size_t done = 0; done < pool.size(); done += batch) {
      const std::size_t end = std::min(pool.size(), done + batch);
      std::vector<std::string_view> expected(shown.begin(), shown.end());
      for (std::size_t i = done; i < end; ++i) {
        list->Add(pool[i]);
        expected.push_back(pool[i]);
      }
      corvalin::sort_entries(expected);
      shown.assign(expected.begin(), expected.end());
      ASSERT_EQ(entries(), shown);
    }
  }
}

TEST_F(ListBox, SortedRebuildKeepsSelectionByPosition) {
  add({"c", "a", "b"});
  // The selection is the place, not the entry: index 0 holds c before the sort and a after it, and
  // stays selected. A sorted Add behaves the other way, see SortedAddKeepsTheSelectedEntry.
  list->SetItemIndex(0);
  list->SetSorted(true);
  EXPECT_EQ(entries(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_TRUE(list->Sorted());
  list->SetSorted(false);  // off keeps the order they have
  EXPECT_EQ(entries(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(list->ItemIndex(), 0);
  list->SetSorted(false);
  EXPECT_FALSE(list->Sorted());
}

TEST_F(ListBox, SortedRebuildKeepsTheTopEntryByPosition) {
  for (int i = 99; i >= 0; --i) {
    std::string entry = "e";
    entry += std::to_string(1000 + i);
    list->Add(entry);
  }
  QWidget& window = *list->impl().widget;
  window.resize(131, 266);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // A scroll bar holds its value to its range, and the range comes from the laid out view, so the
  // window has to be shown before 40 can stick.
  view().verticalScrollBar()->setValue(40);
  list->SetSorted(true);
  EXPECT_EQ(list->Item(0), "e1000");
  EXPECT_EQ(view().verticalScrollBar()->value(), 40);
}

TEST_F(ListBox, SortedAddKeepsTheSelectedEntry) {
  for (const int added : {2, 40}) {  // one by one, and merged as a batch
    SCOPED_TRACE(added);
    list->Clear();
    list->SetSorted(true);
    add({"m", "x"});
    list->SetItemIndex(1);
    // The letters run from a to t and start over after 20, so each one sorts ahead of x. With m
    // also ahead, x ends at index added + 1: 3 after two entries, 41 after forty.
    for (int i = 0; i < added; ++i) list->Add(std::string(1, static_cast<char>('a' + i % 20)));
    EXPECT_EQ(list->Item(list->ItemIndex()), "x");
    EXPECT_EQ(list->ItemIndex(), added + 1);
  }
}

TEST_F(ListBox, IndexWithoutEntryFailsWithItsNumber) {
  add({"a"});
  const struct {
    const char* name;
    int index;
    const char* message;
  } cases[] = {
      {"one past the end", 1, "List index out of bounds (1)"},
      {"negative", -1, "List index out of bounds (-1)"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    try {
      (void)list->Item(row.index);
      ADD_FAILURE() << "Item did not fail";
    } catch (const platform::Exception& e) {
      EXPECT_STREQ(e.what(), row.message);
    }
    try {
      (void)list->Selected(row.index);
      ADD_FAILURE() << "Selected did not fail";
    } catch (const platform::Exception& e) {
      EXPECT_STREQ(e.what(), row.message);
    }
  }
  list->Clear();
  EXPECT_THROW((void)list->Selected(0), platform::Exception);
}

TEST_F(ListBox, SetItemIndexSelectsOrSelectsNothing) {
  add({"a", "b"});
  list->SetItemIndex(1);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_TRUE(list->Selected(1));
  EXPECT_FALSE(list->Selected(0));
  // An index past the end is no error here, unlike in Item and Selected: it drops the selection,
  // and ItemIndex reads -1.
  list->SetItemIndex(5);
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_FALSE(list->Selected(1));
}

TEST_F(ListBox, ProgramCallsRaiseNoClick) {
  add({"b", "a"});
  list->SetItemIndex(0);
  list->SetSorted(true);
  list->SetItemIndex(1);
  list->Add("c");
  list->SetRedraw(false);
  list->SetRedraw(true);
  list->Clear();
  QCoreApplication::processEvents();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ListBox, EveryUserSelectionRaisesClick) {
  add({"alpha", "beta", "gamma", "delta"});
  QWidget& window = *list->impl().widget;
  window.resize(120, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QWidget* viewport = view().viewport();
  const QPoint second = view().visualRect(view().model()->index(1, 0)).center();

  QTest::mouseClick(viewport, Qt::LeftButton, {}, second);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list->ItemIndex(), 1);

  // The selection does not change here, so a count tied to selection changes would stay at 1.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, second);  // the selected entry again
  EXPECT_EQ(clicks, 2);

  QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, second);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(list->ItemIndex(), 1) << "Ctrl+click must not take the selection away";

  // Keys move on from the entry selected last: Down goes from 1 to 2, and D then jumps to delta at
  // 3. Both count as clicks.
  QTest::keyClick(&view(), Qt::Key_Down);
  EXPECT_EQ(clicks, 4);
  EXPECT_EQ(list->ItemIndex(), 2);

  QTest::keyClick(&view(), Qt::Key_D);  // type-ahead
  EXPECT_EQ(clicks, 5);
  EXPECT_EQ(list->ItemIndex(), 3);

  const QPoint below(10, viewport->height() - 2);  // under the last entry
  QTest::mouseClick(viewport, Qt::LeftButton, {}, below);
  EXPECT_EQ(clicks, 5);
  EXPECT_EQ(list->ItemIndex(), 3);
}

TEST_F(ListBox, ClickIntoAnEmptyListRaisesNothing) {
  QWidget& window = *list->impl().widget;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clicks, 0);
}

TEST_F(ListBox, ClickHandlerFailureGoesToTheApplication) {
  std::string reported;
  platform::Application().OnException = [&](platform::TObject*, const std::exception& e) {
    reported = e.what();
  };
  // Takes the place of the counting handler. The exception must be caught before it leaves the
  // list's event handling, as Qt does not support exceptions thrown through its event dispatch.
  list->OnClick = [](platform::TObject*) { throw platform::Exception("from the handler"); };
  add({"a"});
  QWidget& window = *list->impl().widget;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(view().viewport(), Qt::LeftButton, {},
                    view().visualRect(view().model()->index(0, 0)).center());
  // The handler writes to the local reported, so it is taken off before that string goes.
  platform::Application().OnException = nullptr;
  EXPECT_EQ(reported, "from the handler");
}

TEST_F(ListBox, ItemHeightIsTheGivenOne) {
  list->SetItemHeight(13);
  add({"a", "b"});
  QWidget& window = *list->impl().widget;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(view().visualRect(view().model()->index(1, 0)).top(), 13);
}

TEST_F(ListBox, MarksShowInBoldAndLeaveTheEntriesAsTheyAre) {
  add({"ref=6 ", "me=hex ", "n=\xe9 "});
  list->SetItemMarked(0, true);
  list->SetItemMarked(2, true);
  list->SetItemMarked(2, false);
  EXPECT_EQ(entries(), (std::vector<std::string>{"ref=6 ", "me=hex ", "n=\xe9 "}));
  const auto bold = [this](int row) {
    return view().model()->index(row, 0).data(Qt::FontRole).value<QFont>().bold();
  };
  EXPECT_TRUE(list->ItemMarked(0));
  EXPECT_TRUE(bold(0));
  EXPECT_FALSE(list->ItemMarked(1));
  EXPECT_FALSE(bold(1));
  EXPECT_FALSE(list->ItemMarked(2));
  EXPECT_FALSE(bold(2));
  EXPECT_THROW(list->SetItemMarked(3, true), platform::Exception);
  EXPECT_THROW((void)list->ItemMarked(-1), platform::Exception);

  list->Clear();
  add({"a"});
  EXPECT_FALSE(list->ItemMarked(0));
}

TEST_F(ListBox, AMarkStaysWithItsEntryWhenASortedAddGoesInAhead) {
  list->SetSorted(true);
  add({"b", "d"});
  // The mark is on d at index 1; a goes in ahead, so the mark must be read at 2, while b, now at
  // 1, stays plain.
  list->SetItemMarked(1, true);
  list->Add("a");
  EXPECT_EQ(entries(), (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_FALSE(list->ItemMarked(0));
  EXPECT_FALSE(list->ItemMarked(1));
  EXPECT_TRUE(list->ItemMarked(2));
}

namespace {

// Pixels below the first row (13 high) that differ from the background: only
// a hint of more than one line draws there while the list holds one entry.
int pixels_below_first_row(QAbstractItemView& view) {
  QCoreApplication::processEvents();
  const QImage image = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The bottom right pixel stands for the background, so nothing may be drawn in that corner.
  // RGB32 keeps no alpha of its own, which makes the plain comparison of pixels exact.
  const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
  int drawn = 0;
  for (int y = 14; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) drawn += image.pixel(x, y) != background;
  }
  return drawn;
}

// What the tip counts as cut: an entry that needs more than the viewport gives it.
int cut_entries(QAbstractItemView& view) {
  QStyleOptionViewItem option;
  option.initFrom(&view);
  option.font = view.font();
  int cut = 0;
  for (int row = 0; row < view.model()->rowCount(); ++row) {
    const QModelIndex index = view.model()->index(row, 0);
    // Room runs from the entry's left edge to the right edge of the viewport, which is narrower
    // when a scroll bar stands beside it. An entry that needs exactly this much is whole.
    const int room = view.viewport()->width() - view.visualRect(index).left();
    if (view.itemDelegate()->sizeHint(option, index).width() > room) ++cut;
  }
  return cut;
}

}  // namespace

TEST_F(ListBox, PlaceholderShowsOnlyWhileTheListIsEmptyAndIsNoEntry) {
  list->SetItemHeight(13);
  QWidget& window = *list->impl().widget;
  window.resize(131, 266);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(pixels_below_first_row(view()), 0);
  // UTF-8, as file names are.
  const std::string hint = "No encoder settings in caf\xC3\xA9 \xE6\x97\xA5.265";
  list->SetPlaceholder(hint);
  EXPECT_EQ(list->Placeholder(), hint);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(view().model()->rowCount(), 0);
  EXPECT_GT(pixels_below_first_row(view()), 0);

  // The first entry takes the whole hint away; clearing brings it back.
  list->Add("ref=3 ");
  EXPECT_EQ(pixels_below_first_row(view()), 0);
  EXPECT_EQ(entries(), std::vector<std::string>{"ref=3 "});
  list->Clear();
  EXPECT_GT(pixels_below_first_row(view()), 0);
  list->SetPlaceholder("");
  EXPECT_EQ(pixels_below_first_row(view()), 0);
}

TEST_F(ListBox, FitWidthShowsTheWidestEntryWholeAndNoMore) {
  std::vector<std::string> many;
  for (int i = 0; i < 60; ++i) many.push_back("keyint=" + std::to_string(i * 37) + " ");
  many.push_back("no-allow-non-conformance ");
  // Each row has one entry wider than the rest, which is why one pixel less than the fit must cut
  // exactly one.
  const struct {
    const char* name;
    std::vector<std::string> entries;
    int marked;  // -1: none
  } rows[] = {
      {"plain entries", {"ref=3 ", "no-allow-non-conformance ", "me=hex "}, -1},
      {"the widest marked, in bold", {"ref=3 ", "no-allow-non-conformance "}, 1},
      {"bytes above 0x7f",
       {"a=1 ", "name=\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9 "},
       -1},
      {"more entries than rows, beside the scroll bar", many, -1},
  };
  QWidget& window = *list->impl().widget;
  window.resize(131, 266);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    list->Clear();
    add(row.entries);
    if (row.marked >= 0) list->SetItemMarked(row.marked, true);
    QCoreApplication::processEvents();
    const int fit = list->FitWidth();
    window.resize(fit, 266);
    QCoreApplication::processEvents();
    EXPECT_EQ(cut_entries(view()), 0);
    window.resize(fit - 1, 266);
    QCoreApplication::processEvents();
    EXPECT_EQ(cut_entries(view()), 1);
  }
  // Bold takes more room than the same entry plain.
  list->Clear();
  add({"no-allow-non-conformance "});
  const int plain = list->FitWidth();
  list->SetItemMarked(0, true);
  EXPECT_GT(list->FitWidth(), plain);
  // With nothing to fit, the list keeps its width.
  list->Clear();
  window.resize(140, 266);
  EXPECT_EQ(list->FitWidth(), 140);
}

// A source's entries show in its order, asked for as rows come into view; a
// list of a million shows and scrolls without asking for all of them.
TEST_F(ListBox, ASourcesEntriesShowInItsOrderAskedForInView) {
  corvalin_test::VectorSource source;
  for (int i = 0; i < 1'000'000; ++i) source.entries.push_back("e" + std::to_string(i) + " ");
  source.entries[3] = "cut\0here"s;
  source.marked = {5, 999'999};
  list->SetSorted(true);  // the source orders its own entries
  add({"own"});
  list->SetSource(&source);
  QWidget& window = *list->impl().widget;
  window.resize(131, 266);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QCoreApplication::processEvents();
  // The count is not reset in between, so the limit of 5000 further down covers the jump to the
  // last row as well.
  EXPECT_LT(source.asked, 1000u);

  EXPECT_EQ(list->Count(), 1'000'000);
  EXPECT_EQ(list->Item(0), "e0 ");
  EXPECT_EQ(list->Item(3), "cut");
  EXPECT_EQ(view().model()->index(2, 0).data().toString(), QStringLiteral("e2 "));
  EXPECT_TRUE(list->ItemMarked(5));
  EXPECT_FALSE(list->ItemMarked(6));
  EXPECT_THROW((void)list->Item(1'000'000), platform::Exception);

  // The selection must scroll into view. The row is then looked up both ways, from index to
  // rectangle and from its centre back to the index, so that positions this far down agree.
  list->SetItemIndex(999'999);
  QCoreApplication::processEvents();
  EXPECT_EQ(list->ItemIndex(), 999'999);
  const QRect last = view().visualRect(view().model()->index(999'999, 0));
  EXPECT_TRUE(view().viewport()->rect().contains(last.center()));
  EXPECT_EQ(view().indexAt(last.center()).row(), 999'999);
  EXPECT_LT(source.asked, 5000u);
  EXPECT_EQ(clicks, 0);

  // Added entries go in with the source's, which the list then keeps itself.
  source.entries.resize(3);
  source.marked = {1};
  list->SetSource(&source);
  // Sorting is still on, so "a " goes ahead of "e0 " and the marked "e1 " moves from 1 to 2.
  // Emptying the source right after shows that the list no longer reads from it.
  list->Add("a ");
  source.entries.clear();
  EXPECT_EQ(entries(), (std::vector<std::string>{"a ", "e0 ", "e1 ", "e2 "}));
  EXPECT_TRUE(list->ItemMarked(2));

  list->SetSource(nullptr);
  EXPECT_EQ(list->Count(), 0);
}

// Tab stops at the list also while it is empty, so the focus must show
// there too, as the system's list box shows it.
TEST_F(ListBox, AnEmptyListShowsThatItHasTheFocus) {
  QWidget& window = *list->impl().widget;
  window.resize(120, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const auto picture = [&] {
    QCoreApplication::processEvents();
    return view().viewport()->grab().toImage();
  };
  // The list may have taken the focus when the window came up, so it is cleared for the picture to
  // compare with; the same picture at the end shows that only the focus made the difference.
  view().clearFocus();
  const QImage without = picture();
  list->SetFocus();
  ASSERT_TRUE(list->Focused());
  EXPECT_FALSE(picture() == without) << "the focused list looks as the unfocused one";
  view().clearFocus();
  EXPECT_TRUE(picture() == without);
}

TEST_F(ListBox, CtrlCCopiesTheSelectedEntrysBytes) {
  add({"ref=3 ", "me=\xE9\x80 "});
  QWidget& window = *list->impl().widget;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  platform::Clipboard().SetAsText("before");
  QTest::keyClick(&view(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(platform::Clipboard().AsText(), "before") << "nothing selected, nothing copied";
  // The two keys copy different entries, so the second one cannot pass on what the first left
  // behind. The entry at 1 is no valid UTF-8 and still has to come back byte for byte.
  for (const auto& [index, keys] : {std::pair{1, QKeyCombination(Qt::CTRL | Qt::Key_C)},
                                    std::pair{0, QKeyCombination(Qt::CTRL | Qt::Key_Insert)}}) {
    list->SetItemIndex(index);
    QTest::keyClick(&view(), keys.key(), keys.keyboardModifiers());
    EXPECT_EQ(platform::Clipboard().AsText(), entries()[static_cast<std::size_t>(index)]);
  }
  EXPECT_EQ(clicks, 0);
}
