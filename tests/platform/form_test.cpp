/*
 * Drives real forms through the window system and compares what Qt reports with what the form
 * promises: caption bytes, activation, docking and least size. window_of reaches the Qt widget
 * behind a control. Showing, activating and some layout work finish only when events are
 * processed, so the tests wait or run the event loop before they measure.
 */
#include "platform/form.hpp"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <memory>
#include <string>

#include "platform/list_box.hpp"
#include "platform/memo.hpp"
#include "platform/menu.hpp"
#include "platform/panel.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/status_bar.hpp"

#include "qt_window_of.hpp"

using platform::TForm;

namespace {

using corvalin_test::window_of;

// Activation is granted by the window system some time after the request, so this waits for it and
// returns false if it does not come.
bool activate(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

}  // namespace

// Qt reads "[*]" in a window title as the place of its modified mark, and a doubled one as the
// plain text. "a[*].264" therefore has to reach Qt as "a[*][*].264", while Caption still returns
// the bytes that were set.
TEST(Form, CaptionKeepsItsBytes) {
  TForm form;
  const struct {
    const char* name;
    std::string caption;
    QString title;
  } cases[] = {
      {"start caption", "Corvalin 0.5", "Corvalin 0.5"},
      {"byte above 0x7F", "Corvalin 0.5 - caf\xE9.264",
       QString::fromUtf8("Corvalin 0.5 - café.264")},
      {"modified mark shown as written", "a[*].264", "a[*][*].264"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    form.SetCaption(row.caption);
    EXPECT_EQ(form.Caption(), row.caption);
    EXPECT_EQ(window_of(form).windowTitle(), row.title);
  }
}

TEST(Form, SettingTheSameCaptionChangesNothing) {
  TForm form;
  form.SetCaption("Corvalin 0.5");
  // The spy starts after the first caption is set, so it counts only what the second call causes.
  QSignalSpy changes(&window_of(form), &QWidget::windowTitleChanged);
  form.SetCaption("Corvalin 0.5");
  EXPECT_EQ(changes.count(), 0);
}

TEST(Form, ActivationIsRaisedOnlyWhenTheFocusComesFromAnotherForm) {
  TForm form;
  int activations = 0;
  form.OnActivate = [&](platform::TObject* sender) {
    EXPECT_EQ(sender, &form);
    ++activations;
  };
  ASSERT_TRUE(activate(window_of(form)));
  EXPECT_EQ(activations, 1);

  {  // an error box and back: no form in between
    // A message box takes the focus without being a form, so the way back from it leaves the count
    // at 1.
    QMessageBox box;
    ASSERT_TRUE(activate(box));
    box.hide();
    ASSERT_TRUE(activate(window_of(form)));
    EXPECT_EQ(activations, 1);
  }
  {  // another form of the program and back
    // The second form must still exist when the focus returns, hence the activation of the first
    // one inside this block.
    TForm other;
    ASSERT_TRUE(activate(window_of(other)));
    ASSERT_TRUE(activate(window_of(form)));
    EXPECT_EQ(activations, 2);
  }
}

TEST(Form, PanesDockInsideTheClientArea) {
  TForm form;
  platform::TMemo memo(&form, &form);
  platform::TPanel panel(&form, &form);
  // The form owns the list, but the panel is its parent, so it docks inside the panel and not in
  // the form's client area.
  platform::TListBox list(&form, &panel);
  memo.SetAlign(platform::TAlign::alClient);
  panel.SetAlign(platform::TAlign::alRight);
  panel.SetWidth(133);
  list.SetAlign(platform::TAlign::alClient);
  // The outer size includes the frame: 505 by 322 leaves a client area of 497 by 268. With 133 for
  // the panel the memo gets 364.
  form.SetOuterSize(505, 322);
  QWidget& window = window_of(form);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QWidget* client = static_cast<QMainWindow&>(window).centralWidget();
  EXPECT_EQ(window_of(panel).width(), 133);
  // QRect::right() is the last column inside the rectangle, left + width - 1, which is why 1 is
  // taken off the client width.
  EXPECT_EQ(window_of(panel).geometry().right(), client->width() - 1);
  EXPECT_EQ(window_of(panel).height(), client->height());
  EXPECT_EQ(window_of(memo).width() + 133, client->width());
  EXPECT_EQ(window_of(list).geometry(), window_of(panel).contentsRect());
  EXPECT_EQ(client->width(), 497);
  EXPECT_EQ(client->height(), 268);

  window.resize(300, 200);  // squeezed and widened again: the panel keeps 133
  window.resize(600, 300);
  // Lets layout work still pending run, so that the width measured is the final one.
  QTest::qWait(1);
  EXPECT_EQ(window_of(panel).width(), 133);
}

// The least size comes from the controls (the memo's minimum, the panel's,
// the status line's height) and from the menu bar's entries on one line,
// and it holds for the user's resizing as for the program's.
TEST(Form, CannotBeMadeSmallerThanItsControlsAndMenuBarNeed) {
  TForm form;
  auto* menu = new platform::TMainMenu(&form);
  for (const char* caption : {"File", "Edit", "Options", "Exit"}) {
    menu->Add(new platform::TMenuItem(&form, nullptr, caption));
  }
  form.SetMenu(menu);
  platform::TMemo memo(&form, &form);
  platform::TPanel panel(&form, &form);
  platform::TListBox list(&form, &panel);
  platform::TStatusBar bar(&form, &form);
  memo.SetAlign(platform::TAlign::alClient);
  memo.SetMinSize(60, 70);
  panel.SetAlign(platform::TAlign::alRight);
  panel.SetWidth(133);
  // -1 sets no minimum for the height, while the width may shrink from 133 down to 40.
  panel.SetMinSize(40, -1);
  list.SetAlign(platform::TAlign::alClient);
  form.SetOuterSize(505, 322);
  auto& window = static_cast<QMainWindow&>(window_of(form));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const int status_height = window_of(bar).height();
  // When entries do not fit, QMenuBar hides them behind an extension button, found here by Qt's
  // internal object name. The entries' rectangles are checked too, so one that is cut off or
  // wrapped out of the bar also fails.
  const auto menu_on_one_line = [&window] {
    const QMenuBar* shown = window.menuBar();
    const auto* extension = shown->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
    if (extension && extension->isVisible()) return false;
    for (QAction* action : shown->actions()) {
      if (!shown->rect().contains(shown->actionGeometry(action))) return false;
    }
    return true;
  };

  // Qt raises a size below the minimum to the minimum, so asking for 1 by 1 shows the least size
  // the form allows.
  window.resize(1, 1);
  QCoreApplication::processEvents();
  const QSize least = window.size();
  EXPECT_EQ(least, window.minimumSize());
  EXPECT_TRUE(menu_on_one_line());
  EXPECT_EQ(window_of(memo).height(), 70);
  EXPECT_EQ(window_of(bar).height(), status_height);
  EXPECT_GE(window_of(memo).width(), 60);
  EXPECT_GE(window_of(panel).width(), 40);
  // The menu bar, wider than the panes need, sets the width; the panes, the
  // status line and the menu bar the height.
  EXPECT_GT(least.width(), 60 + 40);
  // The central widget holds the panes and the status line but not the menu bar, so the memo's 70
  // and the bar's height make up all of it.
  EXPECT_EQ(window.centralWidget()->height(), 70 + status_height);

  // A longer menu bar needs a wider window.
  menu->Add(new platform::TMenuItem(&form, nullptr, "A rather long entry of the menu bar"));
  // The new entry's width has to reach the window's minimum before the next resize is tried.
  QCoreApplication::processEvents();
  window.resize(1, 1);
  QCoreApplication::processEvents();
  EXPECT_GT(window.width(), least.width());
  EXPECT_TRUE(menu_on_one_line());

  // A least client area set for the form itself counts as well.
  form.SetMinSize(700, 300);
  // The minimum set on a form is for its client area, so the central widget, not the window, ends
  // at 700 by 300.
  QCoreApplication::processEvents();
  window.resize(1, 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(window.centralWidget()->width(), 700);
  EXPECT_EQ(window.centralWidget()->height(), 300);
}
