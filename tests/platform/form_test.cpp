/*
 * Drives a form through its public calls and compares the outcome with the real Qt window behind
 * it. Captions go in as bytes and are read back both as bytes and as the Qt title, activations are
 * counted through OnActivate, and docking is measured in pixels. The activation and docking tests
 * need a window system that shows windows, so they wait for it before they check anything.
 */
#include "platform/form.hpp"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <memory>
#include <string>

#include "platform/list_box.hpp"
#include "platform/memo.hpp"
#include "platform/panel.hpp"
#include "platform/qt/control_impl.hpp"

#include "qt_window_of.hpp"

using platform::TForm;

namespace {

using corvalin_test::window_of;

// False means the window did not become active within Qt's default wait. Callers assert on it,
// because an activation count says nothing if the focus never moved.
bool activate(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

}  // namespace

TEST(Form, CaptionKeepsItsBytes) {
  TForm form;
  const struct {
    const char* name;
    std::string caption;
    // Qt takes a single [*] as the place for its modified mark and a doubled one as literal text,
    // so the caption a[*].264 has to reach Qt as a[*][*].264.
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
  // Attached after the first SetCaption, so that it can count nothing but the repeated one.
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
    QMessageBox box;
    ASSERT_TRUE(activate(box));
    box.hide();
    ASSERT_TRUE(activate(window_of(form)));
    EXPECT_EQ(activations, 1);
  }
  {  // another form of the program and back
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
  platform::TListBox list(&form, &panel);
  memo.SetAlign(platform::TAlign::alClient);
  panel.SetAlign(platform::TAlign::alRight);
  panel.SetWidth(133);
  list.SetAlign(platform::TAlign::alClient);
  form.SetOuterSize(505, 322);
  QWidget& window = window_of(form);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QWidget* client = static_cast<QMainWindow&>(window).centralWidget();
  EXPECT_EQ(window_of(panel).width(), 133);
  // QRect::right() is left + width - 1, hence the 1 taken off the client width.
  EXPECT_EQ(window_of(panel).geometry().right(), client->width() - 1);
  EXPECT_EQ(window_of(panel).height(), client->height());
  // The alClient memo gets what the alRight panel leaves: 497 - 133 = 364.
  EXPECT_EQ(window_of(memo).width() + 133, client->width());
  EXPECT_EQ(window_of(list).geometry(), window_of(panel).contentsRect());
  EXPECT_EQ(client->width(), 497);
  EXPECT_EQ(client->height(), 268);

  window.resize(300, 200);  // squeezed and widened again: the panel keeps 133
  window.resize(600, 300);
  // Runs the event loop briefly so that layout work still pending from the two resizes is done
  // before the width is read.
  QTest::qWait(1);
  EXPECT_EQ(window_of(panel).width(), 133);
}
