// The window driver on Qt: actions triggered, file URLs dropped with the
// events a file manager sends, clicks on the list view's viewport.
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include "../list_box_items.hpp"
#include "../platform/qt_drop.hpp"
#include "platform/clipboard.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/stand_in.hpp"
#include "ui/Unit1.hpp"
#include "window_driver.hpp"

namespace corvalin_test::window {

namespace {

QMainWindow* main_window() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* main = qobject_cast<QMainWindow*>(top); main && main->isVisible()) return main;
  }
  return nullptr;
}

QAction* action(const std::string& bar_entry, const std::string& item) {
  for (QAction* entry : main_window()->menuBar()->actions()) {
    if (without_access_keys(entry->text().toStdString()) != without_access_keys(bar_entry) ||
        !entry->menu()) {
      continue;
    }
    for (QAction* candidate : entry->menu()->actions()) {
      if (without_access_keys(candidate->text().toStdString()) == without_access_keys(item)) {
        return candidate;
      }
    }
  }
  ADD_FAILURE() << "no menu item " << bar_entry << " > " << item;
  return nullptr;
}

}  // namespace

void open() {
  Form1 = new TForm1();
  Form1->Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_window()));
}

void close() {
  delete Form1;
  Form1 = nullptr;
}

void choose(const std::string& bar_entry, const std::string& item) {
  if (QAction* chosen = action(bar_entry, item)) chosen->trigger();
}

bool checked(const std::string& bar_entry, const std::string& item) {
  QAction* chosen = action(bar_entry, item);
  return chosen && chosen->isChecked();
}

std::string system_path(const std::string& path) {
  return path;
}

void drop(const std::vector<std::string>& paths) {
  QList<QUrl> urls;
  for (const std::string& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
  test_support::drop_files_on(main_window(), urls);
  QApplication::processEvents();
}

bool drop_link(const std::string& url) {
  QWidget* window = main_window();
  const bool taken =
      test_support::drop_on(window, window->rect().center(),
                            *test_support::uri_list(QByteArray::fromStdString(url) + "\r\n"));
  QApplication::processEvents();
  return taken;
}

void set_clipboard(const std::string& text) {
  platform::Clipboard().SetAsText(text);
}

std::string clipboard() {
  return platform::Clipboard().AsText();
}

void click_entry(int index) {
  auto* view = main_window()->findChild<QListView*>();
  const QRect rect = view->visualRect(view->model()->index(index, 0));
  ASSERT_TRUE(rect.isValid()) << index;
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

std::vector<std::string> entries() {
  return items_of(*Form1->lb1);
}

int selected_entry() {
  auto* view = main_window()->findChild<QListView*>();
  const QModelIndexList rows = view->selectionModel()->selectedRows();
  return rows.size() == 1 ? rows.front().row() : -1;
}

bool list_focused() {
  return Form1->lb1->Focused();
}

bool pane_focused() {
  return Form1->m1->Focused();
}

// The pane shows the text's characters; its bytes come through the platform.
std::string left_pane() {
  return Form1->m1->Text();
}

Selection pane_selection() {
  const QTextCursor cursor = main_window()->findChild<QPlainTextEdit*>()->textCursor();
  return {cursor.selectionStart(), cursor.selectionEnd(), cursor.position()};
}

std::string caption() {
  return Form1->Caption();
}

std::string status() {
  return Form1->StatusBar1->SimpleText();
}

void show(platform::TForm& form) {
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.impl().widget));
}

// The paths' bytes as a file manager lists them: percent-encoded file URLs.
void drop_on(platform::TForm& form, const std::vector<std::string>& paths) {
  QByteArray uris;
  for (const std::string& path : paths) {
    uris += "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n";
  }
  QWidget* window = form.impl().widget;
  test_support::drop_on(window, window->rect().center(), *test_support::uri_list(uris));
  QApplication::processEvents();
}

bool accepts_drops(platform::TForm& form) {
  return platform::qt::accepts_drops(form.Handle());
}

}  // namespace corvalin_test::window

namespace corvalin_test::window {

bool run_until(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 10000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return done();
}

void press_enter(platform::TWinControl& control) {
  QTest::keyClick(control.impl().widget.data(), Qt::Key_Return);
  QApplication::processEvents();
}

}  // namespace corvalin_test::window
