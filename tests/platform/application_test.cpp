/*
 * Checks the texts the application derives for its error box and title, then the application
 * object itself: where failures go, what the box shows and how the main form ends the loop.
 * Application() gives the same object on each call, so a hook or main form left behind by one test
 * would reach the next. The tests that enter a blocking loop queue their user action on a zero
 * timer beforehand.
 */
#include "platform/application.hpp"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <string>

#include "platform/form.hpp"
#include "platform/qt/control_impl.hpp"

using platform::Application;
using platform::error_box_text;
using platform::title_from_program_path;

// The dot is added when the last byte is greater than '.' (0x2E), compared as unsigned. '/' is
// 0x2F and gets one, '-' is 0x2D and does not, and 0xE9 counts as above although it may be
// negative as a plain char.
TEST(ErrorBoxText, DotOnlyBehindCharactersAboveTheDot) {
  const struct {
    const char* name;
    std::string message;
    std::string shown;
  } cases[] = {
      {"letter", "Cannot open clipboard", "Cannot open clipboard."},
      {"closing parenthesis", "List index out of bounds (0)", "List index out of bounds (0)"},
      {"dot already", "Done.", "Done."},
      {"slash above the dot", "a/", "a/."},
      {"minus below the dot", "a-", "a-"},
      {"byte above 0x7F", "caf\xE9", "caf\xE9."},
      {"empty", "", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(error_box_text(row.message), row.shown);
  }
}

TEST(ApplicationTitle, ProgramNameWithoutFolderAndExtensions) {
  const struct {
    const char* name;
    std::string path;
    std::string title;
  } cases[] = {
      {"linux program, first letter raised", "/usr/bin/corvalin", "Corvalin"},
      {"windows program", "C:\\Tools\\Corvalin.exe", "Corvalin"},
      {"from the first dot on", "/opt/My.Tool.v2", "My"},
      {"rest lower case", "CORVALIN.EXE", "Corvalin"},
      {"no folder", "x", "X"},
      {"digit first", "/usr/bin/7ZIP", "7zip"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(title_from_program_path(row.path), row.title);
  }
  // This title comes from the test program's own file name, so renaming the executable changes it
  // here and in the error box test.
  EXPECT_EQ(Application().Title(), "Application_test");
}

TEST(Application, DispatchHandsFailuresToTheHook) {
  std::string reported;
  platform::TObject* reported_sender = nullptr;
  platform::TObject sender;
  Application().OnException = [&](platform::TObject* from, const std::exception& e) {
    reported_sender = from;
    reported = e.what();
  };
  Application().Dispatch(&sender, [] { throw platform::Exception("File not found"); });
  EXPECT_EQ(reported, "File not found");
  EXPECT_EQ(reported_sender, &sender);
  Application().Dispatch(&sender, [] { throw 42; });
  EXPECT_EQ(reported, "Unknown exception");
  // The hook refers to this test's local variables and must be gone before they are.
  Application().OnException = nullptr;
}

TEST(Application, ErrorBoxShowsTheMessageUnderTheTitle) {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  qsizetype buttons = 0;
  // ShowException returns only after the box is closed, so the callback that reads and closes it
  // has to be queued first.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->buttons().size();
    box->button(QMessageBox::Ok)->click();
  });
  Application().ShowException(platform::Exception("Cannot open clipboard"));
  EXPECT_EQ(title, "Application_test");
  EXPECT_EQ(text, "Cannot open clipboard.");
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(buttons, 1);
}

TEST(Application, ClosingTheMainFormEndsTheLoopAndTheForms) {
  ASSERT_EQ(Application().MainForm(), nullptr);
  auto* form = new platform::TForm;  // the application's to destroy
  EXPECT_EQ(Application().MainForm(), form);
  // Taken before Run, because the form is destroyed by the time Run returns. QPointer turns null
  // when its widget is deleted, which makes the check afterwards possible without touching the
  // form.
  QPointer<QWidget> window = form->impl().widget.data();
  QTimer::singleShot(0, [form] { form->Close(); });
  Application().Run();
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(Application().MainForm(), nullptr);
}
