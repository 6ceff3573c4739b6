/*
 * Checks the status text as plain bytes, then the bar's place in a form with aligned panes, by
 * comparing the geometry of the Qt widgets once the window is exposed.
 */
#include "platform/status_bar.hpp"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <string>

#include "platform/form.hpp"
#include "platform/list_box.hpp"
#include "platform/memo.hpp"
#include "platform/panel.hpp"
#include "platform/qt/control_impl.hpp"

#include "qt_window_of.hpp"

using namespace std::string_literals;

using corvalin_test::window_of;

TEST(StatusBar, TextIsBytesUpToTheFirstZero) {
  platform::TForm form;
  platform::TStatusBar bar(&form, &form);
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain", "x264 preset slow + tune film, 3 changed",
       "x264 preset slow + tune film, 3 changed"},
      {"bytes 0x80..0xFF", "n=\xe9\x80\xff", "n=\xe9\x80\xff"},
      {"cut at byte 0", "a\0b"s, "a"},
      {"empty", "", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The "a\0b"s literal really holds three bytes and reads back as "a", while bytes from 0x80 up
    // come back unchanged.
    bar.SetSimpleText(row.text);
    EXPECT_EQ(bar.SimpleText(), row.shown);
  }
}

TEST(StatusBar, TakesTheBottomLineUnderThePanes) {
  platform::TForm form;
  platform::TMemo memo(&form, &form);
  platform::TPanel panel(&form, &form);
  platform::TListBox list(&form, &panel);
  platform::TStatusBar bar(&form, &form);
  memo.SetAlign(platform::TAlign::alClient);
  panel.SetAlign(platform::TAlign::alRight);
  panel.SetWidth(133);
  list.SetAlign(platform::TAlign::alClient);
  form.SetOuterSize(505, 322);
  QWidget& window = window_of(form);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QWidget* client = static_cast<QMainWindow&>(window).centralWidget();
  const QRect status = window_of(bar).geometry();
  EXPECT_EQ(status.left(), 0);
  EXPECT_EQ(status.width(), client->width());
  // QRect::bottom() is top + height - 1, so the last line of the client area is height - 1, and
  // bottom() + 1 below is the first line under a pane.
  EXPECT_EQ(status.bottom(), client->height() - 1);
  EXPECT_GE(status.height(), static_cast<QLabel&>(window_of(bar)).fontMetrics().height());
  EXPECT_EQ(window_of(memo).geometry().bottom() + 1, status.top());
  EXPECT_EQ(window_of(panel).geometry().bottom() + 1, status.top());
  // The bar takes height from the panes but leaves the panel the width it was given.
  EXPECT_EQ(window_of(panel).width(), 133);
}
