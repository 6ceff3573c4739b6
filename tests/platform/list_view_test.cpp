/*
 * Checks a TListView both as the program reads it, through Cell, RowMarked and the counts, and as
 * the user sees it, through the Qt model, header and palette of the view. The fixture gives each
 * test a new list with three columns; rows then come from one of two places. AddRow fills rows the
 * list holds itself, while SetRowSource hands it callbacks that read the caller's rows, with
 * SourceRowsChanged telling it about every change. Font, colour and tip are asked of the model by
 * role, so no test here has to show a window.
 */
#include "platform/list_view.hpp"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QPalette>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/application.hpp"
#include "platform/qt/control_impl.hpp"

#include "qt_window_of.hpp"

using namespace std::string_literals;
using platform::TListView;

namespace {

class ListView : public testing::Test {
 protected:
  ListView() { list->SetColumns({{"", 18}, {"Parameter", 100}, {"a.264", 80}}); }

  QAbstractItemView& view() const { return corvalin_test::item_view_of(*list); }

  std::unique_ptr<TListView> list = std::make_unique<TListView>(nullptr, nullptr);
};

}  // namespace

TEST_F(ListView, RowsKeepTheirCellsAndMarks) {
  list->AddRow({"*", "ref", "3"}, true);
  list->AddRow({"", "cabac"}, false);             // a missing cell is empty
  list->AddRow({"", "x", "1", "beyond"}, false);  // a cell beyond the columns is dropped
  list->AddRow({"", "me\0x"s, "\xE9\x80\xFF"}, false);
  ASSERT_EQ(list->RowCount(), 4);
  EXPECT_EQ(list->Cell(0, 1), "ref");
  EXPECT_EQ(list->Cell(1, 2), "");
  // A column beyond the last reads as empty and does not throw; a row out of range does, as
  // RowsWithoutAnEntryFail checks.
  EXPECT_EQ(list->Cell(2, 3), "");
  EXPECT_EQ(list->Cell(3, 1), "me");
  EXPECT_EQ(list->Cell(3, 2), "\xE9\x80\xFF");
  EXPECT_TRUE(list->RowMarked(0));
  EXPECT_FALSE(list->RowMarked(1));
  EXPECT_EQ(view().model()->rowCount(), 4);
  // The model turns each byte into the character of the same number, as Latin-1 does, so bytes
  // that are no valid UTF-8 show too.
  EXPECT_EQ(view().model()->data(view().model()->index(3, 2)).toString(),
            QString::fromLatin1("\xE9\x80\xFF"));
}

TEST_F(ListView, ColumnsHaveTheirCaptionsAndReplacingThemClearsTheRows) {
  list->AddRow({"", "ref", "3"}, false);
  EXPECT_EQ(list->ColumnCount(), 3);
  EXPECT_EQ(list->ColumnCaption(2), "a.264");
  EXPECT_EQ(view().model()->headerData(1, Qt::Horizontal).toString(), "Parameter");
  // New columns drop the rows, while Clear drops the rows and keeps the columns.
  list->SetColumns({{"key", 50}});
  EXPECT_EQ(list->ColumnCount(), 1);
  EXPECT_EQ(list->RowCount(), 0);
  list->AddRow({"a", "b"}, false);
  list->Clear();
  EXPECT_EQ(list->RowCount(), 0);
  EXPECT_EQ(list->ColumnCount(), 1);
}

TEST_F(ListView, RowsWithoutAnEntryFail) {
  const struct {
    const char* name;
    int row;
  } cases[] = {{"negative", -1}, {"one past the end", 1}};
  // With one row, 0 is the only index that exists, and its neighbours on both sides must fail.
  list->AddRow({"", "ref", "3"}, false);
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    try {
      (void)list->Cell(row.row, 0);
      ADD_FAILURE() << "no exception";
    } catch (const platform::Exception& error) {
      EXPECT_EQ(error.what(), "List index out of bounds (" + std::to_string(row.row) + ")");
    }
    EXPECT_THROW((void)list->RowMarked(row.row), platform::Exception);
  }
}

TEST_F(ListView, MarkedRowsAreBoldInAColourThatKeepsContrast) {
  list->AddRow({"*", "ref", "3"}, true);
  list->AddRow({"", "cabac", "1"}, false);
  const QAbstractItemModel& model = *view().model();
  EXPECT_TRUE(model.data(model.index(0, 1), Qt::FontRole).value<QFont>().bold());
  // An unmarked row gives no font and no colour, so the view draws it with its own.
  EXPECT_FALSE(model.data(model.index(1, 1), Qt::FontRole).isValid());
  EXPECT_FALSE(model.data(model.index(1, 1), Qt::ForegroundRole).isValid());

  // WCAG's contrast ratio of the marking colour against the base, on a light
  // and on a dark palette.
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  // No single colour passes on all four. With luminances of about 0.871 for F0 and 0.013 for 1E,
  // the mark must stay below about 0.155 on the first and reach about 0.233 on the second, so it
  // has to follow the base of the view's palette.
  for (const QColor base :
       {QColor(Qt::white), QColor(0xF0, 0xF0, 0xF0), QColor(0x1E, 0x1E, 0x1E), QColor(Qt::black)}) {
    SCOPED_TRACE(base.name().toStdString());
    QPalette palette = view().palette();
    palette.setColor(QPalette::Base, base);
    view().setPalette(palette);
    const QColor mark = model.data(model.index(0, 1), Qt::ForegroundRole).value<QColor>();
    const double lighter = std::max(luminance(mark), luminance(base));
    const double darker = std::min(luminance(mark), luminance(base));
    EXPECT_GE((lighter + 0.05) / (darker + 0.05), 4.5);
  }
}

// The caller's rows, read where they are: cut at byte 0, marks from the
// source, rows added at the end keeping the selection, and AddRow going back
// to rows of the list's own.
TEST_F(ListView, RowsFromASourceAreReadWhereTheyAre) {
  std::vector<std::vector<std::string>> rows = {{"", "ref", "3"}, {"*", "me\0x"s, "\xE9\x80"}};
  list->SetRowSource(
      {[&](int row, int column) -> std::string_view {
         return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
       },
       [&](int row) { return rows[static_cast<std::size_t>(row)][0] == "*"; }});
  // The callbacks carry no count, so the list stays empty until SourceRowsChanged tells it how
  // many rows there are and from which row on they changed.
  EXPECT_EQ(list->RowCount(), 0);
  list->SourceRowsChanged(2, 0);
  ASSERT_EQ(list->RowCount(), 2);
  EXPECT_EQ(list->Cell(1, 1), "me");
  EXPECT_EQ(list->Cell(1, 2), "\xE9\x80");
  EXPECT_FALSE(list->RowMarked(0));
  EXPECT_TRUE(list->RowMarked(1));
  EXPECT_EQ(view().model()->data(view().model()->index(0, 1)).toString(), "ref");

  list->SetSelected(1);
  // The row is in place before the list is told, as the list may ask for it from then on. Telling
  // 3 rows from row 2 leaves rows 0 and 1 as they were, and with them the selection.
  rows.push_back({"", "bframes", "8"});
  list->SourceRowsChanged(3, 2);
  EXPECT_EQ(list->Selected(), 1);
  EXPECT_EQ(view().model()->rowCount(), 3);
  EXPECT_EQ(list->Cell(2, 1), "bframes");
  std::swap(rows[0], rows[2]);  // moved: told from row 0 on
  list->SourceRowsChanged(3, 0);
  EXPECT_EQ(view().model()->data(view().model()->index(0, 1)).toString(), "bframes");
  EXPECT_THROW((void)list->Cell(3, 0), platform::Exception);

  list->AddRow({"", "own"}, false);
  EXPECT_EQ(list->RowCount(), 1);
  EXPECT_EQ(list->Cell(0, 1), "own");
}

// A column that keeps its end shows a cell too wide with its start cut, in
// the row's font; the tip and Cell hold it whole. Widening the column shows
// more of it.
TEST_F(ListView, AKeptEndColumnCutsTheStartAndTipsTheWhole) {
  list->SetColumns({{"path", 90, true}, {"ref", 40}});
  const std::string whole = "/home/user/clips/holiday/2026/camera/day-one/a.264";
  list->AddRow({whole, "3"}, false);
  list->AddRow({whole, "3"}, true);
  list->AddRow({"b.264", "5"}, false);
  const QAbstractItemModel& model = *view().model();
  for (const int row : {0, 1}) {
    SCOPED_TRACE(row == 0 ? "plain" : "marked, in bold");
    // The display text is already the cut one and depends on the column's width at the time it is
    // asked for, which is why it is asked for again after the widening below.
    const QString shown = model.index(row, 0).data().toString();
    EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("a.264")) << shown.toStdString();
    EXPECT_EQ(model.index(row, 0).data(Qt::ToolTipRole).toString().toStdString(), whole);
    EXPECT_EQ(list->Cell(row, 0), whole);
  }
  EXPECT_EQ(model.index(2, 0).data().toString(), "b.264");
  EXPECT_FALSE(model.index(2, 0).data(Qt::ToolTipRole).isValid()) << "whole: no tip";
  EXPECT_FALSE(model.index(0, 1).data(Qt::ToolTipRole).isValid());

  const qsizetype before = model.index(0, 0).data().toString().size();
  static_cast<QTreeView&>(view()).setColumnWidth(0, 200);
  EXPECT_GT(model.index(0, 0).data().toString().size(), before);
}

TEST_F(ListView, TheSortMarkStandsOnTheHeadingItIsGiven) {
  const QHeaderView& header = *static_cast<QTreeView&>(view()).header();
  EXPECT_FALSE(header.isSortIndicatorShown());
  list->SetSortMark(2, false);
  EXPECT_TRUE(header.isSortIndicatorShown());
  EXPECT_EQ(header.sortIndicatorSection(), 2);
  EXPECT_EQ(header.sortIndicatorOrder(), Qt::DescendingOrder);
  list->SetSortMark(1, true);
  EXPECT_EQ(header.sortIndicatorSection(), 1);
  EXPECT_EQ(header.sortIndicatorOrder(), Qt::AscendingOrder);
  // Column -1 takes the mark away from the headings.
  list->SetSortMark(-1, true);
  EXPECT_FALSE(header.isSortIndicatorShown());
}
