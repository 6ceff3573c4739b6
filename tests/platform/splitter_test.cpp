// The splitter on Qt: it stands on the right-aligned control's left edge, a
// drag with the mouse shares the width between that control and the client
// control within both minimums, and a double-click raises its event.
#include "platform/splitter.hpp"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTest>

#include "platform/form.hpp"
#include "platform/list_box.hpp"
#include "platform/memo.hpp"
#include "platform/panel.hpp"
#include "platform/qt/control_impl.hpp"

#include "qt_window_of.hpp"

namespace {

using corvalin_test::window_of;

// The main window's arrangement: a memo that keeps 120 pixels, a panel of
// 133 that gives way down to 50, and the splitter on the panel's left edge.
class Splitter : public testing::Test {
 protected:
  Splitter() {
    memo.SetAlign(platform::TAlign::alClient);
    memo.SetMinSize(120, 60);
    panel.SetAlign(platform::TAlign::alRight);
    panel.SetWidth(133);
    panel.SetMinSize(50, -1);
    list.SetAlign(platform::TAlign::alClient);
    form.SetOuterSize(505, 322);
    window_of(form).show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_of(form)));
  }

  QWidget& bar() const { return window_of(splitter); }
  int client_width() const {
    return static_cast<QMainWindow&>(window_of(form)).centralWidget()->width();
  }

  // Pressed one pixel into the bar, moved by dx, released where it went.
  void drag(int dx) {
    const QPoint press(1, bar().height() / 2);
    const QPoint to = bar().mapToGlobal(press) + QPoint(dx, 0);
    QTest::mousePress(&bar(), Qt::LeftButton, {}, press);
    QTest::mouseMove(&bar(), bar().mapFromGlobal(to));
    QTest::mouseRelease(&bar(), Qt::LeftButton, {}, bar().mapFromGlobal(to));
    QCoreApplication::processEvents();
  }

  platform::TForm form;
  platform::TMemo memo{&form, &form};
  platform::TPanel panel{&form, &form};
  platform::TListBox list{&form, &panel};
  platform::TSplitter splitter{&form, &form};
};

TEST_F(Splitter, StandsOnThePanelsLeftEdge) {
  EXPECT_EQ(window_of(panel).width(), 133);
  EXPECT_EQ(bar().width(), 3);
  EXPECT_EQ(bar().geometry().right() + 1, window_of(panel).geometry().left());
  EXPECT_EQ(window_of(memo).geometry().right() + 1, bar().geometry().left());
  EXPECT_EQ(bar().height(), window_of(panel).height());
  EXPECT_EQ(bar().cursor().shape(), Qt::SplitHCursor);
  // No stop for Tab: the keyboard goes from pane to pane.
  EXPECT_EQ(bar().focusPolicy(), Qt::NoFocus);
}

TEST_F(Splitter, DragSharesTheWidthWithinBothMinimums) {
  const int client = client_width();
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
    drag(row.dx);
    EXPECT_EQ(panel.Width(), row.panel);
    EXPECT_EQ(window_of(memo).width() + 3 + row.panel, client);
    EXPECT_EQ(bar().geometry().right() + 1, window_of(panel).geometry().left());
  }
  // The panel keeps the width it was dragged to when the window narrows and widens again.
  QWidget& window = window_of(form);
  window.resize(window.width() - 150, window.height());
  QCoreApplication::processEvents();
  EXPECT_EQ(window_of(memo).width(), 120);
  window.resize(window.width() + 150, window.height());
  QCoreApplication::processEvents();
  EXPECT_EQ(panel.Width(), client - 120 - 3 - 100);
}

TEST_F(Splitter, DoubleClickRaisesItsEventAndMovesNothing) {
  int clicks = 0;
  splitter.OnDblClick = [&](platform::TObject* sender) {
    EXPECT_EQ(sender, &splitter);
    ++clicks;
  };
  const QPoint at(1, bar().height() / 2);
  QTest::mousePress(&bar(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(&bar(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(&bar(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(&bar(), Qt::LeftButton, {}, at);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(panel.Width(), 133);
  // The right button neither drags nor double-clicks.
  QTest::mouseDClick(&bar(), Qt::RightButton, {}, at);
  QTest::mouseRelease(&bar(), Qt::RightButton, {}, at);
  EXPECT_EQ(clicks, 1);
}

// Without a right-aligned control placed before it, the bar resizes nothing.
TEST(SplitterAlone, FirstInItsParentDragsNothing) {
  platform::TForm form;
  platform::TSplitter splitter(&form, &form);
  platform::TPanel panel(&form, &form);
  panel.SetAlign(platform::TAlign::alRight);
  panel.SetWidth(80);
  form.SetOuterSize(300, 200);
  window_of(form).show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_of(form)));
  QWidget& bar = window_of(splitter);
  EXPECT_EQ(window_of(panel).geometry().right() + 1, bar.geometry().left());
  QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(1, 5));
  QTest::mouseMove(&bar, QPoint(-40, 5));
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(-40, 5));
  EXPECT_EQ(panel.Width(), 80);
}

}  // namespace
