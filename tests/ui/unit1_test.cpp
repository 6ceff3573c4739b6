// The main window through the real Qt widgets on the offscreen platform: menu
// actions triggered, list entries clicked, files dropped as a file manager
// drops them. Error boxes and beeps are taken through the platform's hooks, so
// nothing blocks and nothing sounds.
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
  void sortListBeforeAnyLoadReadsTheClipboard();
  void activationCapturesTheBaseCaption();
  void pasteFillsBothPanesAndHighlightsTheFirstEntry_data();
  void pasteFillsBothPanesAndHighlightsTheFirstEntry();
  void dropOfAStreamNamesItAndFillsThePanes_data();
  void dropOfAStreamNamesItAndFillsThePanes();
  void secondDropReplacesTheFileName();
  void dropOfThreeFilesLoadsTheFirst();
  void pasteAfterDropKeepsTheFileName();
  void failingDropKeepsThePreviousEntries();
  void sortListSortsAndUnsortsWithReload();
  void sortListAfterDropReadsTheFileAgain();
  void copyCommandsPutExactTextsAndBeep_data();
  void copyCommandsPutExactTextsAndBeep();
  void copyCommandsOnAnEmptyList();
  void highlightOfAnEntryCutAtByteZero();
  void highlightFindsTheFirstOccurrenceInsideALongerParameter();
  void clickOnTheSelectedEntrySelectsItAgain();
  void typedTextCountsForHighlightAndCopy();
  void clickIntoTheEmptyListDoesNothing();
  void pasteWithoutItemsShowsTheListIndexError();
  void pasteShowsTheClosestPresetAndMarksTheChangedEntries();
  void dropOfAnFfmpegEncodeNamesItsPresetAndTune();
  void marksFollowTheSortedList();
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
// item in its drop-down.
void Unit1Test::trigger(const QString& caption) {
  const QList<QAction*> bar = window()->menuBar()->actions();
  for (QAction* entry : bar) {
    if (entry->text() == caption) return entry->trigger();
    if (!entry->menu()) continue;
    for (QAction* item : entry->menu()->actions()) {
      if (item->text() == caption) return item->trigger();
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
  if (!target) target = window();
  QMimeData mime;
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  mime.setUrls(urls);
  const QPointF at = QRectF(target->rect()).center();
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &dropped);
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

void Unit1Test::sortListBeforeAnyLoadReadsTheClipboard() {
  QCOMPARE(int{unit1::load_origin()}, 1);
  platform::Clipboard().SetAsText("");
  trigger(QStringLiteral("Sort List"));
  QVERIFY(errors_.isEmpty());
  QVERIFY(Form1->SortList1->Checked());
  QVERIFY(Form1->lb1->Sorted());
  // No text gives the one entry " " and the display text " ".
  QCOMPARE(list_of(entries_of(*Form1)), QByteArrayList{" "});
  QCOMPARE(bytes(Form1->m1->Text()), QByteArray(" "));
  expectHighlight(0, 1);
  QCOMPARE(beeps_, 1);
  QCOMPARE(bytes(Form1->Caption()), QByteArray("Corvalin 0.5"));
}

void Unit1Test::activationCapturesTheBaseCaption() {
  QCOMPARE(bytes(unit1::base_caption()), QByteArray("Corvalin 0.5"));
  QCOMPARE(Form1->lb1->Count(), 0);
  QCOMPARE(bytes(Form1->m1->Text()), QByteArray());
  QVERIFY(!Form1->SortList1->Checked());
}

void Unit1Test::pasteFillsBothPanesAndHighlightsTheFirstEntry_data() {
  QTest::addColumn<QByteArray>("pasted");
  QTest::addColumn<QByteArray>("display");
  QTest::addColumn<QByteArrayList>("entries");

  QTest::newRow("settings string")
      << QByteArray(
             "x264 - core 164 - H.264/MPEG-4 AVC codec - options: cabac=1 ref=3 "
             "deblock=1:0:0")
      << QByteArray("cabac=1 ref=3 deblock=1:0:0 ")
      << QByteArrayList{"cabac=1 ", "ref=3 ", "deblock=1:0:0 "};
  QTest::newRow("bare parameters")
      << QByteArray("  cabac=1  ref=3\r\n") << QByteArray("cabac=1 ref=3 ")
      << QByteArrayList{"cabac=1 ", "ref=3 "};
  QTest::newRow("slash list") << QByteArray("cabac=1 / ref=3 / me=hex")
                              << QByteArray("cabac=1 ref=3 me=hex ")
                              << QByteArrayList{"cabac=1 ", "ref=3 ", "me=hex "};
  QTest::newRow("command line") << QByteArray("--crf 18 --ref 3 --no-cabac")
                                << QByteArray("crf=18 ref=3 no-cabac ")
                                << QByteArrayList{"crf=18 ", "ref=3 ", "no-cabac "};
  QTest::newRow("latin-1 bytes kept")
      << QByteArray("options: name=caf\xe9 x=\xff") << QByteArray("name=caf\xe9 x=\xff ")
      << QByteArrayList{"name=caf\xe9 ", "x=\xff "};
}

void Unit1Test::pasteFillsBothPanesAndHighlightsTheFirstEntry() {
  QFETCH(QByteArray, pasted);
  QFETCH(QByteArray, display);
  QFETCH(QByteArrayList, entries);

  paste(pasted.toStdString());
  QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
  QCOMPARE(bytes(Form1->m1->Text()), display);
  QCOMPARE(list_of(entries_of(*Form1)), entries);
  QCOMPARE(Form1->lb1->ItemIndex(), 0);
  QVERIFY(list()->selectionModel()->isRowSelected(0, {}));
  expectHighlight(0, static_cast<int>(entries.front().size()));
  QCOMPARE(memo()->textCursor().selectedText(), QString::fromLatin1(entries.front()));
  QCOMPARE(beeps_, 1);
  QCOMPARE(int{unit1::load_origin()}, 1);
  QCOMPARE(bytes(Form1->Caption()), QByteArray("Corvalin 0.5"));
}

void Unit1Test::dropOfAStreamNamesItAndFillsThePanes_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QByteArray>("caption");
  QTest::addColumn<int>("count");
  QTest::addColumn<QByteArray>("first");
  QTest::addColumn<QByteArray>("last");
  QTest::addColumn<bool>("onPane");

  QTest::newRow("x264 on the window")
      << QString::fromStdString(x264_path) << QByteArray("Corvalin 0.5 - x264-medium.264") << 47
      << QByteArray("cabac=1 ") << QByteArray("aq=1:1.00") << false;
  QTest::newRow("x265 on the left pane")
      << QString::fromStdString(x265_path) << QByteArray("Corvalin 0.5 - x265-default.265") << 159
      << QByteArray("cpuid=1111039 ") << QByteArray("no-vbv-live-multi-pass ") << true;
  // Containers keep the message away from the fixed place; the window finds it.
  QTest::newRow("x265 HDR10 in Matroska")
      << QString::fromStdString(fixtures + "/x265-hdr10.mkv")
      << QByteArray("Corvalin 0.5 - x265-hdr10.mkv") << 160 << QByteArray("cpuid=1111039 ")
      << QByteArray("no-vbv-live-multi-pass ") << false;
  QTest::newRow("x264 10-bit in MPEG-TS")
      << QString::fromStdString(fixtures + "/x264-10bit.ts")
      << QByteArray("Corvalin 0.5 - x264-10bit.ts") << 47 << QByteArray("cabac=1 ")
      << QByteArray("aq=1:1.00") << false;
}

void Unit1Test::dropOfAStreamNamesItAndFillsThePanes() {
  QFETCH(QString, path);
  QFETCH(QByteArray, caption);
  QFETCH(int, count);
  QFETCH(QByteArray, first);
  QFETCH(QByteArray, last);
  QFETCH(bool, onPane);

  const std::string before = memo()->toPlainText().toStdString();
  drop({path}, onPane ? memo()->viewport() : nullptr);
  QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
  // A drop on the pane loads the file instead of inserting its name there.
  QVERIFY(!Form1->m1->Text().empty());
  QVERIFY(!memo()->toPlainText().contains(QStringLiteral("file:")));
  QCOMPARE(bytes(Form1->Caption()), caption);
  QCOMPARE(Form1->lb1->Count(), count);
  QCOMPARE(bytes(Form1->lb1->Item(0)), first);
  QCOMPARE(bytes(Form1->lb1->Item(count - 1)), last);
  QVERIFY(bytes(Form1->m1->Text()).startsWith(first));
  expectHighlight(0, static_cast<int>(first.size()));
  QCOMPARE(beeps_, 0);
  QCOMPARE(int{unit1::load_origin()}, 0);
}

void Unit1Test::secondDropReplacesTheFileName() {
  drop({QString::fromStdString(x264_path)});
  // Leaving for another program and coming back raises no activation.
  window()->clearFocus();
  QApplication::setActiveWindow(nullptr);
  window()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window()));
  drop({QString::fromStdString(x265_path)});
  QVERIFY(errors_.isEmpty());
  QCOMPARE(bytes(Form1->Caption()), QByteArray("Corvalin 0.5 - x265-default.265"));
  QCOMPARE(Form1->lb1->Count(), 159);
}

void Unit1Test::dropOfThreeFilesLoadsTheFirst() {
  drop({QString::fromStdString(x265_path), QString::fromStdString(x264_path),
        dir_.filePath(QStringLiteral("absent.264"))});
  QVERIFY(errors_.isEmpty());
  QCOMPARE(bytes(Form1->Caption()), QByteArray("Corvalin 0.5 - x265-default.265"));
  QCOMPARE(bytes(Form1->lb1->Item(0)), QByteArray("cpuid=1111039 "));
}

void Unit1Test::pasteAfterDropKeepsTheFileName() {
  drop({QString::fromStdString(x264_path)});
  paste("ref=5");
  QCOMPARE(bytes(Form1->Caption()), QByteArray("Corvalin 0.5 - x264-medium.264"));
  QCOMPARE(list_of(entries_of(*Form1)), QByteArrayList{"ref=5 "});
}

void Unit1Test::failingDropKeepsThePreviousEntries() {
  paste("b=2 a=1");
  beeps_ = 0;
  const QString gone = dir_.filePath(QStringLiteral("gone.264"));
  drop({gone});
  QCOMPARE(errors_, QStringList{QStringLiteral("File not found.")});
  QCOMPARE(bytes(Form1->Caption()), QByteArray("Corvalin 0.5 - gone.264"));
  QCOMPARE(bytes(Form1->m1->Text()), QByteArray());
  QCOMPARE(list_of(entries_of(*Form1)), (QByteArrayList{"b=2 ", "a=1 "}));
  QCOMPARE(int{unit1::load_origin()}, 0);
  QCOMPARE(beeps_, 0);

  // "Sort List" tries the same path again; the list keeps its entries, now sorted.
  trigger(QStringLiteral("Sort List"));
  QCOMPARE(errors_.size(), 2);
  QCOMPARE(errors_.last(), QStringLiteral("File not found."));
  QVERIFY(Form1->SortList1->Checked());
  QCOMPARE(list_of(entries_of(*Form1)), (QByteArrayList{"a=1 ", "b=2 "}));
  QCOMPARE(bytes(Form1->m1->Text()), QByteArray());
}

void Unit1Test::sortListSortsAndUnsortsWithReload() {
  paste("ref=3 Bframes=2 aq=1 me=hex");
  const QByteArray display("ref=3 Bframes=2 aq=1 me=hex ");
  QCOMPARE(bytes(Form1->m1->Text()), display);

  // The reload reads what the clipboard holds now, not the text pasted before.
  platform::Clipboard().SetAsText("ref=3 Bframes=2 aq=1 me=hex b=0");
  beeps_ = 0;
  trigger(QStringLiteral("Sort List"));
  QVERIFY(Form1->SortList1->Checked());
  QCOMPARE(list_of(entries_of(*Form1)),
           (QByteArrayList{"aq=1 ", "b=0 ", "Bframes=2 ", "me=hex ", "ref=3 "}));
  // The left pane keeps the text's order; the first entry is highlighted where it stands.
  QCOMPARE(bytes(Form1->m1->Text()), QByteArray("ref=3 Bframes=2 aq=1 me=hex b=0 "));
  expectHighlight(16, 5);
  QCOMPARE(beeps_, 1);

  clickEntry(2);
  expectHighlight(6, 10);

  trigger(QStringLiteral("Sort List"));
  QVERIFY(!Form1->SortList1->Checked());
  QVERIFY(!Form1->lb1->Sorted());
  QCOMPARE(list_of(entries_of(*Form1)),
           (QByteArrayList{"ref=3 ", "Bframes=2 ", "aq=1 ", "me=hex ", "b=0 "}));
  expectHighlight(0, 6);
  QCOMPARE(beeps_, 2);
  QVERIFY(errors_.isEmpty());
}

void Unit1Test::sortListAfterDropReadsTheFileAgain() {
  // A copy of the x264 fixture that is then changed on disk.
  const QString path = dir_.filePath(QStringLiteral("changing.264"));
  QFile::remove(path);
  QVERIFY(QFile::copy(QString::fromStdString(x264_path), path));
  drop({path});
  QCOMPARE(Form1->lb1->Count(), 47);
  {
    std::string file(107, 'x');
    file += "options: zz=1 b=2 A=3\x80"s;
    std::ofstream(path.toStdString(), std::ios::binary | std::ios::trunc) << file;
  }
  trigger(QStringLiteral("Sort List"));
  QVERIFY(errors_.isEmpty());
  QCOMPARE(list_of(entries_of(*Form1)), (QByteArrayList{"A=3 ", "b=2 ", "zz=1 "}));
  QCOMPARE(bytes(Form1->m1->Text()), QByteArray("zz=1 b=2 A=3 "));
  QCOMPARE(bytes(Form1->Caption()), QByteArray("Corvalin 0.5 - changing.264"));
  QCOMPARE(beeps_, 0);
}

void Unit1Test::copyCommandsPutExactTextsAndBeep_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QByteArray>("clipboard");
  QTest::addColumn<int>("beeps");

  QTest::newRow("left pane") << QStringLiteral("Copy Lf Pane")
                             << QByteArray("ref=3 wpp a=b=c n=\xe9 ") << 0;
  QTest::newRow("as text") << QStringLiteral("Copy Rt Pane as text")
                           << QByteArray("ref=3 \r\nwpp \r\na=b=c \r\nn=\xe9 \r\n") << 0;
  QTest::newRow("as excel") << QStringLiteral("Copy Rt Pane as excel")
                            << QByteArray("ref\t3 \rwpp\t \ra\tb=c \rn\t\xe9 \r") << 5;
  QTest::newRow("as param") << QStringLiteral("Copy Rt Pane as param")
                            << QByteArray("--ref 3 --wpp --a b=c --n \xe9 ") << 5;
}

void Unit1Test::copyCommandsPutExactTextsAndBeep() {
  QFETCH(QString, command);
  QFETCH(QByteArray, clipboard);
  QFETCH(int, beeps);

  paste("ref=3 wpp a=b=c n=\xe9");
  beeps_ = 0;
  platform::Clipboard().SetAsText("before");
  trigger(command);
  QVERIFY(errors_.isEmpty());
  QCOMPARE(bytes(platform::Clipboard().AsText()), clipboard);
  QCOMPARE(beeps_, beeps);
}

void Unit1Test::copyCommandsOnAnEmptyList() {
  const struct {
    const char* command;
    const char* clipboard;
    int beeps;
  } rows[] = {
      // An empty left pane leaves the clipboard as it was.
      {"Copy Lf Pane", "before", 0},
      {"Copy Rt Pane as text", "", 0},
      {"Copy Rt Pane as excel", "", 1},
      {"Copy Rt Pane as param", "", 1},
  };
  for (const auto& row : rows) {
    platform::Clipboard().SetAsText("before");
    beeps_ = 0;
    trigger(QString::fromLatin1(row.command));
    QVERIFY2(bytes(platform::Clipboard().AsText()) == QByteArray(row.clipboard), row.command);
    QVERIFY2(beeps_ == row.beeps, row.command);
  }
  QVERIFY(errors_.isEmpty());
}

void Unit1Test::highlightOfAnEntryCutAtByteZero() {
  // A settings text 'a=1' + byte 0 + ' b=2 c=3': the pane shows what stands in
  // front of the byte 0, the list cuts the first item there.
  const QString path = dir_.filePath(QStringLiteral("zero.264"));
  {
    std::string file(107, 'x');
    file += "options: a=1\0 b=2 c=3\x80"s;
    std::ofstream(path.toStdString(), std::ios::binary | std::ios::trunc) << file;
  }
  drop({path});
  QVERIFY(errors_.isEmpty());
  QCOMPARE(bytes(Form1->m1->Text()), QByteArray("a=1 "));
  QCOMPARE(list_of(entries_of(*Form1)), (QByteArrayList{"a=1", "b=2 ", "c=3 "}));
  expectHighlight(0, 3);
  // 'b=2 ' is not in the pane: the caret stays at 3 and the one character
  // behind it is selected.
  clickEntry(1);
  expectHighlight(3, 1);

  // The real x264 stream ends its last item with byte 0.
  drop({QString::fromStdString(x264_path)});
  clickEntry(46);
  QCOMPARE(bytes(Form1->lb1->Item(46)), QByteArray("aq=1:1.00"));
  expectHighlight(531, 9);
}

void Unit1Test::highlightFindsTheFirstOccurrenceInsideALongerParameter() {
  paste("subme=7 me=7 me=7");
  QCOMPARE(list_of(entries_of(*Form1)), (QByteArrayList{"subme=7 ", "me=7 ", "me=7 "}));
  clickEntry(1);
  expectHighlight(3, 5);
  // Two equal entries highlight the same place.
  clickEntry(2);
  expectHighlight(3, 5);
}

void Unit1Test::clickOnTheSelectedEntrySelectsItAgain() {
  paste("ref=3 me=hex");
  clickEntry(1);
  expectHighlight(6, 7);
  Form1->m1->SetSelStart(0);
  clickEntry(1);
  expectHighlight(6, 7);
  // After "Copy Lf Pane" the whole pane stays selected until the next highlight.
  trigger(QStringLiteral("Copy Lf Pane"));
  QCOMPARE(Form1->m1->SelStart(), 0);
  QCOMPARE(Form1->m1->SelLength(), 13);
  QCOMPARE(bytes(platform::Clipboard().AsText()), QByteArray("ref=3 me=hex "));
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

void Unit1Test::pasteWithoutItemsShowsTheListIndexError() {
  Form1->m1->SetFocus();
  paste("options: \x80 a=1");
  QCOMPARE(errors_, QStringList{QStringLiteral("List index out of bounds (0)")});
  QCOMPARE(Form1->lb1->Count(), 0);
  QCOMPARE(Form1->lb1->ItemIndex(), -1);
  QCOMPARE(bytes(Form1->m1->Text()), QByteArray("\x80 a=1 "));
  QVERIFY(Form1->m1->Focused());
  QCOMPARE(beeps_, 0);
  QCOMPARE(int{unit1::load_origin()}, 1);
}

std::vector<int> marked_rows(const TForm1& form) {
  std::vector<int> rows;
  for (int i = 0; i < form.lb1->Count(); ++i) {
    if (form.lb1->ItemMarked(i)) rows.push_back(i);
  }
  return rows;
}

void Unit1Test::pasteShowsTheClosestPresetAndMarksTheChangedEntries() {
  const QByteArray caption = bytes(Form1->Caption());
  const std::string pasted = "cabac=1 ref=6 deblock=1:0:0 b_pyramid=2 threads=3 zones=0,9,q=20";
  paste(pasted);
  QCOMPARE(bytes(Form1->Caption()), caption);
  QCOMPARE(bytes(Form1->StatusBar1->SimpleText()), QByteArray("x264 preset medium, 2 changed"));
  QCOMPARE(marked_rows(*Form1), (std::vector<int>{1, 5}));
  QCOMPARE(list_of(entries_of(*Form1)),
           (QByteArrayList{"cabac=1 ", "ref=6 ", "deblock=1:0:0 ", "b_pyramid=2 ", "threads=3 ",
                           "zones=0,9,q=20 "}));

  clickEntry(1);
  QCOMPARE(bytes(Form1->StatusBar1->SimpleText()),
           QByteArray("x264 preset medium, 2 changed - ref=6 (preset: 3)"));
  clickEntry(5);
  QCOMPARE(bytes(Form1->StatusBar1->SimpleText()),
           QByteArray("x264 preset medium, 2 changed - zones=0,9,q=20 (preset: not set)"));
  clickEntry(0);
  QCOMPARE(bytes(Form1->StatusBar1->SimpleText()), QByteArray("x264 preset medium, 2 changed"));

  // The marks are no part of what the copy commands read.
  trigger(QStringLiteral("Copy Rt Pane as text"));
  QCOMPARE(bytes(platform::Clipboard().AsText()),
           QByteArray("cabac=1 \r\nref=6 \r\ndeblock=1:0:0 \r\nb_pyramid=2 \r\nthreads=3 \r\n"
                      "zones=0,9,q=20 \r\n"));

  paste("a=1 b=2");
  QCOMPARE(bytes(Form1->StatusBar1->SimpleText()), QByteArray("unknown encoder"));
  QVERIFY(marked_rows(*Form1).empty());
  QVERIFY(errors_.isEmpty());
}

void Unit1Test::dropOfAnFfmpegEncodeNamesItsPresetAndTune() {
  drop({QString::fromStdString(fixtures + "/explain/ffmpeg-x264-slow-film.mkv")});
  QVERIFY(errors_.isEmpty());
  QCOMPARE(bytes(Form1->Caption()), QByteArray("Corvalin 0.5 - ffmpeg-x264-slow-film.mkv"));
  QCOMPARE(bytes(Form1->StatusBar1->SimpleText()),
           QByteArray("x264 preset slow + tune film, 0 changed"));
  QVERIFY(marked_rows(*Form1).empty());

  // A file that cannot be read leaves the status with the entries it describes.
  drop({dir_.filePath(QStringLiteral("gone.264"))});
  QCOMPARE(errors_.size(), 1);
  QCOMPARE(bytes(Form1->StatusBar1->SimpleText()),
           QByteArray("x264 preset slow + tune film, 0 changed"));
}

void Unit1Test::marksFollowTheSortedList() {
  trigger(QStringLiteral("Sort List"));
  paste("x264 - core 164 - options: ref=7 cabac=1 b_pyramid=2 zones=1");
  QCOMPARE(list_of(entries_of(*Form1)),
           (QByteArrayList{"b_pyramid=2 ", "cabac=1 ", "ref=7 ", "zones=1 "}));
  QCOMPARE(marked_rows(*Form1), (std::vector<int>{2, 3}));
  trigger(QStringLiteral("Sort List"));
  QCOMPARE(marked_rows(*Form1), (std::vector<int>{0, 3}));
  QVERIFY(errors_.isEmpty());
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

  // Gone with the first load, also when a later load leaves the pane empty.
  paste("ref=3");
  QVERIFY(memo()->placeholderText().isEmpty());
  drop({dir_.filePath(QStringLiteral("missing.264"))});
  QCOMPARE(errors_.size(), 1);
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
