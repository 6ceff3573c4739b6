// The main window on Qt, where it goes beyond what every backend shares
// (tests/window/window_behaviour_test.cpp): drops on the left pane and across
// activations, typing into the pane, the display of Latin-1 and UTF-8 text and
// file names, the placeholder, line wrapping and the end of the message loop.
// Error boxes and beeps are taken through the platform's hooks, so nothing
// blocks and nothing sounds.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>

#include <fstream>
#include <string>
#include <vector>

#include "platform/application.hpp"
#include "platform/clipboard.hpp"
#include "platform/sound.hpp"
#include "ui/Unit1.hpp"

#include "../list_box_items.hpp"
#include "../platform/qt_drop.hpp"
#include "qt_bytes.hpp"

using namespace std::string_literals;

namespace {

const std::string fixtures = CORVALIN_FIXTURES;
const std::string x264_path = fixtures + "/x264-medium.264";
const std::string x265_path = fixtures + "/x265-default.265";

using corvalin_test::bytes;

std::vector<std::string> entries_of(const TForm1& form) {
  return corvalin_test::items_of(*form.lb1);
}

QByteArrayList list_of(const std::vector<std::string>& entries) {
  QByteArrayList list;
  for (const std::string& entry : entries) list << bytes(entry);
  return list;
}

}  // namespace

class Unit1Test : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  // Needs the start value of the unit's load origin, so it runs first.
  void dropOnTheLeftPaneLoadsTheFile();
  void secondDropAfterLeavingAndComingBackReplacesTheFileName();
  void highlightShowsTheEntrysLatin1Characters();
  void typedTextCountsForHighlightAndCopy();
  void clickIntoTheEmptyListDoesNothing();
  void exitEndsTheMessageLoop();
  void dropShowsTheFileNameAsTheSystemWritesIt_data();
  void dropShowsTheFileNameAsTheSystemWritesIt();
  void utf8PasteShowsItsCharactersAndCopiesItsBytes();
  void fileWithUtf8SettingsShowsAndCopiesThem();
  void placeholderShowsOnlyInTheUnusedWindowAndIsNeverCopied();
  void leftPaneWrapsOnlyAtSpaces();

 private:
  QMainWindow* window() const;
  QPlainTextEdit* memo() const;
  QListView* list() const;
  void trigger(const QString& caption);
  void paste(const std::string& text);
  void drop(const QStringList& paths, QWidget* target = nullptr);
  void clickEntry(int row);
  void expectHighlight(int start, int length);

  int beeps_ = 0;
  QStringList errors_;
  QTemporaryDir dir_;
};

void Unit1Test::init() {
  beeps_ = 0;
  errors_.clear();
  platform::SetMessageBeepHook([this](platform::UINT type) {
    QCOMPARE(type, platform::UINT{0});
    ++beeps_;
  });
  platform::Application().OnException = [this](platform::TObject*, const std::exception& error) {
    errors_ << QString::fromLatin1(platform::error_box_text(error.what()));
  };
  Form1 = new TForm1();
  Form1->Show();
  QVERIFY(QTest::qWaitForWindowActive(window()));
}

void Unit1Test::cleanup() {
  delete Form1;
  Form1 = nullptr;
  platform::SetMessageBeepHook({});
  platform::Application().OnException = nullptr;
}

QMainWindow* Unit1Test::window() const {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* main = qobject_cast<QMainWindow*>(top); main && main->isVisible()) return main;
  }
  return nullptr;
}

QPlainTextEdit* Unit1Test::memo() const {
  return window()->findChild<QPlainTextEdit*>();
}
QListView* Unit1Test::list() const {
  return window()->findChild<QListView*>();
}

// Chooses a menu item as the user does: the action of the bar entry or of the
// item in its drop-down, found by its caption as the user reads it (the
// access-key marks taken out).
void Unit1Test::trigger(const QString& caption) {
  const auto shown = [](const QAction* action) { return QString(action->text()).remove('&'); };
  const QList<QAction*> bar = window()->menuBar()->actions();
  for (QAction* entry : bar) {
    if (shown(entry) == caption) return entry->trigger();
    if (!entry->menu()) continue;
    for (QAction* item : entry->menu()->actions()) {
      if (shown(item) == caption) return item->trigger();
    }
  }
  QFAIL(qPrintable("no menu item " + caption));
}

void Unit1Test::paste(const std::string& text) {
  platform::Clipboard().SetAsText(text);
  trigger(QStringLiteral("Paste in x264/x265 SEI parameters"));
}

// A drop as a file manager makes it: enter, move and drop with file URLs.
void Unit1Test::drop(const QStringList& paths, QWidget* target) {
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  test_support::drop_files_on(target ? target : window(), urls);
  QApplication::processEvents();
}

void Unit1Test::clickEntry(int row) {
  QListView* view = list();
  const QRect rect = view->visualRect(view->model()->index(row, 0));
  QVERIFY(rect.isValid());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

// The left pane's selection through the platform and through the widget.
void Unit1Test::expectHighlight(int start, int length) {
  QCOMPARE(Form1->m1->SelStart(), start);
  QCOMPARE(Form1->m1->SelLength(), length);
  const QTextCursor cursor = memo()->textCursor();
  QCOMPARE(cursor.selectionStart(), start);
  QCOMPARE(cursor.selectionEnd(), start + length);
  QCOMPARE(cursor.position(), start + length);
  QVERIFY(Form1->lb1->Focused());
}

// A drop on the pane loads the file instead of inserting its name there.
void Unit1Test::dropOnTheLeftPaneLoadsTheFile() {
  drop({QString::fromStdString(x265_path)}, memo()->viewport());
  QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
  QVERIFY(!memo()->toPlainText().contains(QStringLiteral("file:")));
  QCOMPARE(bytes(Form1->Caption()), QByteArray("Corvalin 0.5 - x265-default.265"));
  QCOMPARE(Form1->lb1->Count(), 158);
  QVERIFY(bytes(Form1->m1->Text()).startsWith("cpuid=1111039 "));
  expectHighlight(0, 14);
  QCOMPARE(beeps_, 0);
  QCOMPARE(int{unit1::load_origin()}, 0);
}

void Unit1Test::secondDropAfterLeavingAndComingBackReplacesTheFileName() {
  drop({QString::fromStdString(x264_path)});
  // Leaving for another program and coming back raises no activation.
  window()->clearFocus();
  QApplication::setActiveWindow(nullptr);
  window()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window()));
  drop({QString::fromStdString(x265_path)});
  QVERIFY(errors_.isEmpty());
  QCOMPARE(bytes(Form1->Caption()), QByteArray("Corvalin 0.5 - x265-default.265"));
  QCOMPARE(Form1->lb1->Count(), 158);
}

// The pane shows bytes that are no UTF-8 as Latin-1 characters, one a byte.
void Unit1Test::highlightShowsTheEntrysLatin1Characters() {
  paste("options: name=caf\xe9 x=\xff");
  QCOMPARE(memo()->toPlainText(), QString::fromLatin1("name=caf\xe9 x=\xff "));
  expectHighlight(0, 10);
  QCOMPARE(memo()->textCursor().selectedText(), QString::fromLatin1("name=caf\xe9 "));
  clickEntry(1);
  expectHighlight(10, 4);
  QCOMPARE(memo()->textCursor().selectedText(), QString::fromLatin1("x=\xff "));
}

void Unit1Test::typedTextCountsForHighlightAndCopy() {
  paste("ref=3 me=hex");
  Form1->m1->SetFocus();
  Form1->m1->SetSelStart(0);
  QTest::keyClicks(memo(), QStringLiteral("xx "));
  clickEntry(1);
  expectHighlight(9, 7);
  trigger(QStringLiteral("Copy Lf Pane"));
  QCOMPARE(bytes(platform::Clipboard().AsText()), QByteArray("xx ref=3 me=hex "));
}

void Unit1Test::clickIntoTheEmptyListDoesNothing() {
  QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  QVERIFY(errors_.isEmpty());
  QCOMPARE(beeps_, 0);
  QCOMPARE(Form1->lb1->ItemIndex(), -1);
}

void Unit1Test::exitEndsTheMessageLoop() {
  QTimer::singleShot(0, [this] { trigger(QStringLiteral("Exit")); });
  // Run returns only when the loop ends; a hang here fails the test by timeout.
  platform::Application().Run();
  // The loop's end destroys the window with its components.
  QVERIFY(!Form1);
  QVERIFY(!window());
}

void Unit1Test::dropShowsTheFileNameAsTheSystemWritesIt_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("caption");

  // Linux file names are UTF-8 bytes; only "/" separates folders.
  QTest::newRow("utf-8 name") << QString::fromUtf8("clip \u00E9t\u00E9 \u00FC \u65E5\u672C.hevc")
                              << QByteArray(
                                     "Corvalin 0.5 - clip \xC3\xA9t\xC3\xA9 \xC3\xBC "
                                     "\xE6\x97\xA5\xE6\x9C\xAC.hevc");
  QTest::newRow("colon and backslash") << QStringLiteral("capture 12:30 a\\b.264")
                                       << QByteArray("Corvalin 0.5 - capture 12:30 a\\b.264");
}

void Unit1Test::dropShowsTheFileNameAsTheSystemWritesIt() {
  QFETCH(QString, name);
  QFETCH(QByteArray, caption);

  const QString path = dir_.filePath(name);
  QFile::remove(path);
  QVERIFY(QFile::copy(QString::fromStdString(x264_path), path));
  drop({path});
  QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
  QCOMPARE(bytes(Form1->Caption()), caption);
  QCOMPARE(window()->windowTitle(), QStringLiteral("Corvalin 0.5 - ") + name);
  QCOMPARE(Form1->lb1->Count(), 47);
}

// Text beyond Latin-1, as Linux programs put it on the clipboard: shown as its
// characters, read back and copied as the same bytes.
void Unit1Test::utf8PasteShowsItsCharactersAndCopiesItsBytes() {
  const std::string pasted =
      "title=\xE6\x97\xA5\xE6\x9C\xAC / price=\xE2\x82\xAC"
      "5 / raw=\xE9";
  QGuiApplication::clipboard()->setText(QString::fromUtf8("title=\u65E5\u672C / price=\u20AC5"));
  trigger(QStringLiteral("Paste in x264/x265 SEI parameters"));
  QCOMPARE(memo()->toPlainText(), QString::fromUtf8("title=\u65E5\u672C price=\u20AC5 "));
  QCOMPARE(bytes(Form1->m1->Text()), QByteArray("title=\xE6\x97\xA5\xE6\x9C\xAC price=\xE2\x82\xAC"
                                                "5 "));

  paste(pasted);
  QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
  const QByteArray display(
      "title=\xE6\x97\xA5\xE6\x9C\xAC price=\xE2\x82\xAC"
      "5 raw=\xE9 ");
  QCOMPARE(bytes(Form1->m1->Text()), display);
  QCOMPARE(memo()->toPlainText(),
           QString::fromUtf8("title=\u65E5\u672C price=\u20AC5 raw=\u00E9 "));
  QCOMPARE(list_of(entries_of(*Form1)), (QByteArrayList{"title=\xE6\x97\xA5\xE6\x9C\xAC ",
                                                        "price=\xE2\x82\xAC"
                                                        "5 ",
                                                        "raw=\xE9 "}));
  QCOMPARE(list()->model()->index(1, 0).data().toString(), QString::fromUtf8("price=\u20AC5 "));
  // The highlight counts bytes: the second entry starts behind 13 bytes, at
  // the tenth character.
  clickEntry(1);
  QCOMPARE(Form1->m1->SelStart(), 13);
  QCOMPARE(Form1->m1->SelLength(), 11);
  QCOMPARE(memo()->textCursor().selectedText(), QString::fromUtf8("price=\u20AC5 "));

  const struct {
    const char* command;
    QByteArray clipboard;
  } copies[] = {
      {"Copy Lf Pane", display},
      {"Copy Rt Pane as text",
       "title=\xE6\x97\xA5\xE6\x9C\xAC \r\nprice=\xE2\x82\xAC"
       "5 \r\nraw=\xE9 \r\n"},
      {"Copy Rt Pane as param",
       "--title \xE6\x97\xA5\xE6\x9C\xAC --price \xE2\x82\xAC"
       "5 --raw \xE9 "},
  };
  for (const auto& row : copies) {
    trigger(QString::fromLatin1(row.command));
    QVERIFY2(bytes(platform::Clipboard().AsText()) == row.clipboard, row.command);
  }
  // The user's own copy of a selection in the pane gives the bytes as well.
  memo()->selectAll();
  memo()->copy();
  QCOMPARE(bytes(platform::Clipboard().AsText()), display);
}

void Unit1Test::fileWithUtf8SettingsShowsAndCopiesThem() {
  // An x264 stats path "caf\u00E9.log" as UTF-8 in the settings text.
  const QString path = dir_.filePath(QStringLiteral("stats.264"));
  {
    std::string file(107, 'x');
    file += "options: ref=3 stats=caf\xC3\xA9.log me=hex\x80"s;
    std::ofstream(path.toStdString(), std::ios::binary | std::ios::trunc) << file;
  }
  drop({path});
  QVERIFY(errors_.isEmpty());
  QCOMPARE(memo()->toPlainText(), QString::fromUtf8("ref=3 stats=caf\u00E9.log me=hex "));
  QCOMPARE(list()->model()->index(1, 0).data().toString(),
           QString::fromUtf8("stats=caf\u00E9.log "));
  trigger(QStringLiteral("Copy Lf Pane"));
  QCOMPARE(bytes(platform::Clipboard().AsText()),
           QByteArray("ref=3 stats=caf\xC3\xA9.log me=hex "));
  trigger(QStringLiteral("Copy Rt Pane as text"));
  QCOMPARE(bytes(platform::Clipboard().AsText()),
           QByteArray("ref=3 \r\nstats=caf\xC3\xA9.log \r\nme=hex \r\n"));
}

void Unit1Test::placeholderShowsOnlyInTheUnusedWindowAndIsNeverCopied() {
  QCOMPARE(memo()->placeholderText(),
           QStringLiteral("Drop a video file here, or paste settings with Edit > Paste in "
                          "x264/x265 SEI parameters"));
  QCOMPARE(bytes(Form1->m1->Text()), QByteArray());
  platform::Clipboard().SetAsText("before");
  trigger(QStringLiteral("Copy Lf Pane"));
  QCOMPARE(bytes(platform::Clipboard().AsText()), QByteArray("before"));
  memo()->selectAll();
  memo()->copy();
  QCOMPARE(bytes(platform::Clipboard().AsText()), QByteArray("before"));

  // Gone with the first load, also when a later load leaves the pane empty;
  // a load that fails leaves the pane as it was.
  paste("ref=3");
  QVERIFY(memo()->placeholderText().isEmpty());
  drop({dir_.filePath(QStringLiteral("missing.264"))});
  QCOMPARE(errors_.size(), 1);
  QCOMPARE(bytes(Form1->m1->Text()), QByteArray("ref=3 "));
  drop({QString::fromStdString(fixtures + "/x265-noinfo.265")});
  QCOMPARE(bytes(Form1->m1->Text()), QByteArray());
  QVERIFY(memo()->placeholderText().isEmpty());
}

// A long hyphenated parameter stays whole on its line when the pane is wide
// enough for it; lines break only behind spaces.
void Unit1Test::leftPaneWrapsOnlyAtSpaces() {
  paste("a=1 no-allow-non-conformance b=2 bframe-bias=0 no-psnr c=3 d=4 e=5 f=6");
  QPlainTextEdit* pane = memo();
  // Room for "no-allow-non-conformance " alone, and for "a=1 no-allow-non-"
  // in front of it too: a break at a hyphen would be taken here.
  const int room =
      pane->fontMetrics().horizontalAdvance(QStringLiteral("no-allow-non-conformance ")) + 8;
  window()->resize(2 * room + Form1->Panel1->Width(), window()->height());
  const int margins = pane->width() - pane->viewport()->width() +
                      2 * static_cast<int>(pane->document()->documentMargin());
  pane->setFixedWidth(room + margins);
  QApplication::processEvents();
  const QTextBlock block = pane->document()->firstBlock();
  const QTextLayout* layout = block.layout();
  QVERIFY(layout->lineCount() > 1);
  const QString text = block.text();
  for (int i = 1; i < layout->lineCount(); ++i) {
    const int start = layout->lineAt(i).textStart();
    QVERIFY2(text[start - 1] == QLatin1Char(' '), qPrintable(text.mid(start - 10, 20)));
  }
}

// The QApplication is the test's own, so that it goes before the program's
// globals and outlives the test of Run.
int main(int argc, char** argv) {
  QApplication toolkit(argc, argv);
  platform::Application().Initialize(argc, argv);
  Unit1Test test;
  return QTest::qExec(&test, argc, argv);
}

#include "unit1_test.moc"
