// The compare driver on Qt: the check box and button clicked as the user does,
// the tree view's model read as the view shows it, keys sent to the focused
// widget.
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTreeView>
#include <stdexcept>

#include <gtest/gtest.h>

#include "compare_driver.hpp"
#include "platform/qt/control_impl.hpp"
#include "ui/Unit1.hpp"
#include "window_driver.hpp"

namespace corvalin_test::compare {

namespace {

// A caption as the user reads it, without its access-key mark.
std::string shown(const QAction* action) {
  return window::without_access_keys(action->text().toStdString());
}

QWidget* widget_of(platform::TWinControl& control) {
  return control.impl().widget.data();
}

// The search goes through all descendants and takes no object name, so it relies on the compare
// window holding one control of each kind asked for. With two labels, for example, status() would
// read whichever one findChild returns.
template <typename Widget>
Widget* child() {
  auto* found = widget_of(form())->findChild<Widget*>();
  EXPECT_TRUE(found);
  return found;
}

QMenuBar* bar() {
  // The cast is unchecked and needs Form1's widget to be a QMainWindow. menuBar() creates an empty
  // bar when there is none, so a window without a menu reads as having no entries.
  return static_cast<QMainWindow*>(widget_of(*Form1))->menuBar();
}

// A missing entry is recorded as a test failure but does not end the test, so callers must handle
// the null.
QAction* bar_action(const std::string& bar_entry) {
  for (QAction* entry : bar()->actions()) {
    if (shown(entry) == bar_entry) return entry;
  }
  ADD_FAILURE() << "no menu bar entry " << bar_entry;
  return nullptr;
}

std::string kind(const QWidget* widget) {
  if (qobject_cast<const QCheckBox*>(widget)) return "check box";
  if (qobject_cast<const QPushButton*>(widget)) return "button";
  // Focus may be reported on the tree view itself or on a direct child such as its viewport; both
  // count as the list.
  if (widget && (qobject_cast<const QTreeView*>(widget) ||
                 qobject_cast<const QTreeView*>(widget->parentWidget()))) {
    return "list";
  }
  return widget ? widget->metaObject()->className() : "nothing";
}

}  // namespace

// form() and bar() reach their widgets through Form1, so this has to run before them.
void create_main() {
  Form1 = new TForm1();
}

void show_main() {
  Form1->Show();
  EXPECT_TRUE(QTest::qWaitForWindowActive(widget_of(*Form1)));
}

platform::TForm& form() {
  // A reference cannot stand for "none", so this throws, and GoogleTest reports the exception as a
  // failure of the running test.
  if (!Form1->CompareForm1) throw std::logic_error("no compare window");
  return *Form1->CompareForm1;
}

bool visible(platform::TForm& form) {
  return widget_of(form)->isVisible();
}

std::string caption() {
  return widget_of(form())->windowTitle().toStdString();
}

std::vector<std::string> headings() {
  const QAbstractItemModel* model = child<QTreeView>()->model();
  std::vector<std::string> all;
  for (int c = 0; c < model->columnCount(); ++c)
    all.push_back(model->headerData(c, Qt::Horizontal).toString().toStdString());
  return all;
}

std::vector<std::string> rows() {
  const QAbstractItemModel* model = child<QTreeView>()->model();
  std::vector<std::string> all;
  for (int r = 0; r < model->rowCount(); ++r) {
    std::string row;
    for (int c = 0; c < model->columnCount(); ++c) {
      // The bar goes before every cell but the first, so empty cells keep their place: "", "crf",
      // "23", "18" becomes "|crf|23|18".
      if (c) row += '|';
      row += model->data(model->index(r, c)).toString().toStdString();
    }
    all.push_back(row);
  }
  return all;
}

std::vector<bool> marked() {
  const QAbstractItemModel* model = child<QTreeView>()->model();
  std::vector<bool> all;
  for (int r = 0; r < model->rowCount(); ++r) {
    // The first cell's font speaks for the whole row. A model that gives no font for it leaves the
    // view's default, which counts as unmarked.
    const QVariant font = model->data(model->index(r, 0), Qt::FontRole);
    all.push_back(font.isValid() && font.value<QFont>().bold());
  }
  return all;
}

std::string status() {
  return child<QLabel>()->text().toStdString();
}

// The tip is markup made from plain text: read back as the text it shows.
std::string status_tip() {
  QTextDocument shown;
  shown.setHtml(child<QLabel>()->toolTip());
  // toPlainText() turns paragraph ends and line breaks alike into LF, and an empty tip into "".
  return shown.toPlainText().toStdString();
}

bool only_differences() {
  return child<QCheckBox>()->isChecked();
}

void click_only_differences() {
  child<QCheckBox>()->click();
  // click() runs directly connected slots before it returns; this also delivers what they queued,
  // so the next read sees the result.
  QApplication::processEvents();
}

void click_copy() {
  child<QPushButton>()->click();
  QApplication::processEvents();
}

std::vector<std::string> tab_order() {
  QWidget* window = widget_of(form());
  // Qt reports a focus widget only while one of the application's windows is active, so activation
  // comes before setFocus().
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  QCheckBox* start = child<QCheckBox>();
  start->setFocus();
  std::vector<std::string> visited{kind(QApplication::focusWidget())};
  // The size test lets the first Tab through while focus is still on the check box. With three
  // stops, three Tabs give four entries, the last again "check box". The limit of 8 ends the walk
  // if focus never returns.
  for (int i = 0; i < 8 && (visited.size() == 1 || QApplication::focusWidget() != start); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(kind(QApplication::focusWidget()));
  }
  return visited;
}

void press_escape(platform::TForm& form) {
  QWidget* window = widget_of(form);
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  QWidget* focused = QApplication::focusWidget();
  // With no focus widget the key goes to the window itself, as keyClick needs a widget to send to.
  QTest::keyClick(focused ? focused : window, Qt::Key_Escape);
  QApplication::processEvents();
}

std::vector<std::string> menu_bar() {
  std::vector<std::string> all;
  for (QAction* entry : bar()->actions()) all.push_back(shown(entry));
  return all;
}

std::vector<std::string> menu_items(const std::string& bar_entry) {
  std::vector<std::string> all;
  QAction* entry = bar_action(bar_entry);
  if (!entry || !entry->menu()) return all;
  // Separators are actions too, so each adds an entry of its own, normally an empty one.
  for (QAction* item : entry->menu()->actions()) all.push_back(shown(item));
  return all;
}

std::string shortcut(const std::string& bar_entry, const std::string& item) {
  QAction* entry = bar_action(bar_entry);
  if (!entry || !entry->menu()) return "";
  for (QAction* action : entry->menu()->actions()) {
    // toString() defaults to the portable form, such as "Ctrl+O", which does not change with the
    // system's language.
    if (shown(action) == item) return action->shortcut().toString().toStdString();
  }
  // An item that is not in the menu gives the same "" as one without a shortcut, and no failure is
  // recorded.
  return "";
}

bool has_drop_down(const std::string& bar_entry) {
  QAction* entry = bar_action(bar_entry);
  return entry && entry->menu();
}

}  // namespace corvalin_test::compare
