// The window driver on Qt: actions triggered, file URLs dropped with the
// events a file manager sends, clicks on the list view's viewport.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

#include "../list_box_items.hpp"
#include "../platform/qt_drop.hpp"
#include "platform/clipboard.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/stand_in.hpp"
#include "ui/Unit1.hpp"
#include "window_driver.hpp"

namespace corvalin_test::window {

namespace {

// Form1's window, also while another of the program's windows (the sheet, a
// QMainWindow too) is shown.
QMainWindow* main_window() {
  if (Form1) {
    auto* main = qobject_cast<QMainWindow*>(Form1->impl().widget.data());
    if (main && main->isVisible()) return main;
  }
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
  // The focus questions below depend on an active window. ASSERT_TRUE leaves only this function,
  // so the test itself runs on after a timeout.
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
  // Plain paths go in here and QUrl does any encoding; drop_on writes the encoded bytes itself.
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

void set_clipboard_picture() {
  auto mime = std::make_unique<QMimeData>();
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  mime->setImageData(picture);
  QGuiApplication::clipboard()->setMimeData(mime.release());
}

std::string clipboard() {
  return platform::Clipboard().AsText();
}

std::string unicode_clipboard() {
  return platform::Clipboard().AsText();
}

void click_entry(int index) {
  auto* view = main_window()->findChild<QListView*>();
  // The rectangle is in the viewport's coordinates, which is why the click goes to the viewport
  // and not to the view. An index past the last row gives an invalid rectangle and stops at the
  // assertion.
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
  // Several selected rows give -1 just as none does.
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
  // The caret can be at either end: a selection made backwards from 5 to 2 gives start 2, end 5,
  // caret 2.
  return {cursor.selectionStart(), cursor.selectionEnd(), cursor.position()};
}

std::string caption() {
  return Form1->Caption();
}

std::string status() {
  return Form1->StatusBar1->SimpleText();
}

namespace {

bool hint_on(platform::TWinControl& control) {
  QWidget* viewport = qobject_cast<QAbstractScrollArea*>(control.impl().widget.data())->viewport();
  const QImage image = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(image.width()) *
                 static_cast<std::size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    pixels.insert(pixels.end(), row, row + image.width());
  }
  return hint_in_pixels(pixels, image.width(), platform::qt::scaled(13, viewport));
}

}  // namespace

bool pane_shows_hint() {
  return hint_on(*Form1->m1);
}

bool list_shows_hint() {
  return hint_on(*Form1->lb1);
}

bool active(platform::TForm& form) {
  return form.impl().widget->isActiveWindow();
}

// The offscreen platform has no window manager to give the focus back; the
// driver does what one does.
void close_form(platform::TForm& form) {
  form.impl().widget->close();
  QApplication::processEvents();
  QWidget* main = Form1->impl().widget;
  if (!main->isActiveWindow()) main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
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

namespace {

QMainWindow& window_of(platform::TForm& form) {
  return *static_cast<QMainWindow*>(form.impl().widget.data());
}

QWidget& splitter_bar() {
  return *Form1->Splitter1->impl().widget;
}

}  // namespace

Rect client_area(platform::TForm& form) {
  const QWidget* client = window_of(form).centralWidget();
  return {0, 0, client->width(), client->height()};
}

Rect rect_of(platform::TWinControl& control) {
  QWidget* widget = control.impl().widget;
  const QWidget* client = static_cast<QMainWindow*>(widget->window())->centralWidget();
  const QPoint at = widget->mapTo(client, QPoint(0, 0));
  return {at.x(), at.y(), at.x() + widget->width(), at.y() + widget->height()};
}

Size size_of(platform::TForm& form) {
  const QWidget& window = window_of(form);
  return {window.width(), window.height()};
}

void resize(platform::TForm& form, Size size) {
  // The minimum the window's layout has worked out by now.
  QApplication::processEvents();
  window_of(form).resize(size.width, size.height);
  QApplication::processEvents();
}

// Qt puts the entries that do not fit behind an extension button.
bool menu_on_one_line(platform::TForm& form) {
  const QMenuBar* bar = window_of(form).menuBar();
  const auto* extension = bar->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
  if (extension && extension->isVisible()) return false;
  for (QAction* action : bar->actions()) {
    if (!bar->rect().contains(bar->actionGeometry(action))) return false;
  }
  return true;
}

// A check box's size hint is its box and caption; a push button's holds a
// width the style prefers on top, so there the caption with its margins counts.
bool caption_whole(platform::TWinControl& control) {
  const QWidget& widget = *control.impl().widget;
  if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return widget.width() >=
           button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() + 2 * margin;
  }
  return widget.width() >= widget.sizeHint().width();
}

// Pressed one pixel into the bar; the release where the move went, wherever
// the bar stands by then.
void drag_splitter(int dx) {
  const QPoint press(1, splitter_bar().height() / 2);
  const QPoint to = splitter_bar().mapToGlobal(press) + QPoint(dx, 0);
  QTest::mousePress(&splitter_bar(), Qt::LeftButton, {}, press);
  QTest::mouseMove(&splitter_bar(), splitter_bar().mapFromGlobal(to));
  QApplication::processEvents();
  QTest::mouseRelease(&splitter_bar(), Qt::LeftButton, {}, splitter_bar().mapFromGlobal(to));
  QApplication::processEvents();
}

void double_click_splitter() {
  const QPoint at(1, splitter_bar().height() / 2);
  QTest::mousePress(&splitter_bar(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(&splitter_bar(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(&splitter_bar(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(&splitter_bar(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
}

// As the list's tip counts a cut: an entry that needs more than the viewport gives it.
int cut_entries() {
  auto* view = static_cast<QListView*>(Form1->lb1->impl().widget.data());
  QStyleOptionViewItem option;
  option.initFrom(view);
  option.font = view->font();
  int cut = 0;
  for (int row = 0; row < view->model()->rowCount(); ++row) {
    const QModelIndex index = view->model()->index(row, 0);
    const int room = view->viewport()->width() - view->visualRect(index).left();
    if (view->itemDelegate()->sizeHint(option, index).width() > room) ++cut;
  }
  return cut;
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

// One key event per character, carrying the character as its text, as an
// input method delivers a character no key of the layout has.
void type_text(platform::TWinControl& control, const std::string& text) {
  QWidget* widget = control.impl().widget.data();
  widget->setFocus();
  for (const char32_t character : QString::fromStdString(text).toUcs4()) {
    const QString typed = QString::fromUcs4(&character, 1);
    QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, typed, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, typed, Qt::NoModifier);
  }
  QApplication::processEvents();
}

std::string shown_text(platform::TWinControl& control) {
  const QWidget* widget = control.impl().widget.data();
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text().toStdString();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text().toStdString();
  return widget->windowTitle().toStdString();
}

namespace {

Box seen_box;

QMenuBar* bar() {
  return main_window() ? main_window()->menuBar() : nullptr;
}

// Where the keyboard is, as press() reports it.
std::string keyboard_place() {
  if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
    seen_box = {box->windowTitle().toStdString(), box->text().toStdString()};
    return "box";
  }
  if (QWidget* popup = QApplication::activePopupWidget()) {
    if (bar()) {
      for (QAction* entry : bar()->actions()) {
        if (entry->menu() == popup) {
          return "menu " + without_access_keys(entry->text().toStdString());
        }
      }
    }
    return "menu ?";
  }
  if (bar() && bar()->activeAction()) return "menu";
  return "";
}

// A key as the user gives it: to the open drop-down, else to the focused
// widget (in a message box, its button), through Qt's shortcut handling.
void send(const std::string& key) {
  if (key == "Click OK") {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->button(QMessageBox::Ok)) {
      ADD_FAILURE() << "no message box with an OK button";
      return;
    }
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    return;
  }
  const QKeySequence sequence =
      QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText);
  if (sequence.count() != 1) {
    ADD_FAILURE() << "no key " << key;
    return;
  }
  QWidget* target = QApplication::activePopupWidget();
  // A message box just shown may not have the focus yet on a busy machine:
  // its key goes to the box all the same, as the system would route it.
  if (QWidget* modal = QApplication::activeModalWidget(); !target && modal) {
    target = modal->focusWidget() ? modal->focusWidget() : modal;
  }
  if (!target) target = QApplication::focusWidget();
  if (!target) target = QApplication::activeWindow();
  if (!target) {
    ADD_FAILURE() << "nothing takes the key " << key;
    return;
  }
  QTest::keyClick(target, sequence[0].key(), sequence[0].keyboardModifiers());
}

struct Feed {
  std::vector<std::string> keys;
  std::size_t sent = 0;
  std::vector<std::string> places;
  int closing = 0;
  bool done = false;
};

// One key per step. The next step is set going before the key is sent: a key
// that opens a message box returns only when the box closes, and the steps
// that close it run inside the box's own loop.
void step(const std::shared_ptr<Feed>& feed) {
  if (feed->places.size() < feed->sent) feed->places.push_back(keyboard_place());
  std::string key;
  if (feed->sent < feed->keys.size()) {
    key = feed->keys[feed->sent++];
  } else if (!keyboard_place().empty() && feed->closing < 5) {
    ++feed->closing;
    key = "Esc";
  } else {
    feed->done = true;
    return;
  }
  QTimer::singleShot(20, [feed] { step(feed); });
  send(key);
}

}  // namespace

std::vector<std::string> press(const std::vector<std::string>& keys) {
  auto feed = std::make_shared<Feed>();
  feed->keys = keys;
  QTimer::singleShot(0, [feed] { step(feed); });
  EXPECT_TRUE(run_until([&] { return feed->done; })) << "keys still waiting";
  return feed->places;
}

Box last_box() {
  return seen_box;
}

std::string focus() {
  QWidget* focused = QApplication::focusWidget();
  if (!focused) return "none";
  if (Form1 && focused == Form1->m1->impl().widget) return "left pane";
  if (Form1 && focused == Form1->lb1->impl().widget) return "list";
  return focused->metaObject()->className();
}

std::vector<std::string> menu_captions(const std::string& bar_entry) {
  std::vector<std::string> captions;
  for (QAction* entry : bar()->actions()) {
    if (bar_entry.empty()) {
      captions.push_back(entry->text().toStdString());
    } else if (without_access_keys(entry->text().toStdString()) == bar_entry && entry->menu()) {
      for (QAction* item : entry->menu()->actions()) captions.push_back(item->text().toStdString());
    }
  }
  return captions;
}

namespace {

QTreeView& table_of(platform::TListView& list) {
  return *static_cast<QTreeView*>(list.impl().widget.data());
}

}  // namespace

std::string shown_cell(platform::TListView& list, int row, int column) {
  const QAbstractItemModel& model = *table_of(list).model();
  return model.index(row, column).data(Qt::DisplayRole).toString().toStdString();
}

std::string cell_tip(platform::TListView& list, int row) {
  return table_of(list).model()->index(row, 0).data(Qt::ToolTipRole).toString().toStdString();
}

std::vector<std::string> headings(platform::TListView& list) {
  const QAbstractItemModel& model = *table_of(list).model();
  std::vector<std::string> all;
  for (int c = 0; c < model.columnCount(); ++c) {
    all.push_back(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
  }
  return all;
}

SortMark sort_mark(platform::TListView& list) {
  const QHeaderView& header = *table_of(list).header();
  if (!header.isSortIndicatorShown()) return {-1, true};
  return {header.sortIndicatorSection(), header.sortIndicatorOrder() == Qt::AscendingOrder};
}

Rect work_area(platform::TForm& form) {
  const QRect area = form.impl().widget->screen()->availableGeometry();
  return {area.left(), area.top(), area.right() + 1, area.bottom() + 1};
}

Rect frame_of(platform::TForm& form) {
  const QRect frame = form.impl().widget->frameGeometry();
  return {frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1};
}

}  // namespace corvalin_test::window
