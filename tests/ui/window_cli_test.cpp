// The window and corvalin-cli give the same bytes for the same input: every
// paste case and every fixture goes through both, and each copy command's
// clipboard is compared with the command line's output in that format.
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QUrl>

#include <string>
#include <string_view>
#include <utility>

#include "platform/application.hpp"
#include "platform/clipboard.hpp"
#include "platform/sound.hpp"
#include "ui/CompareForm.hpp"
#include "ui/Unit1.hpp"

#include "../platform/qt_drop.hpp"
#include "qt_bytes.hpp"

namespace {

using corvalin_test::bytes;

// Runs the command line program once and returns what it wrote to standard output. Input goes in
// through standard input, which is how a pasted text reaches it; for a file the path is among the
// arguments and input stays empty.
QByteArray cli(const QStringList& arguments, const QByteArray& input = {}) {
  QProcess process;
  process.start(QStringLiteral(CORVALIN_CLI), arguments);
  process.write(input);
  // Closing the channel gives the program its end of input; a reader that waits for the end would
  // otherwise hang until the 30 seconds are over.
  process.closeWriteChannel();
  // This text takes the place of the output, so a hang shows up as a failed comparison in
  // compareCopies.
  if (!process.waitForFinished(30000)) return "corvalin-cli did not finish";
  return process.readAllStandardOutput();
}

// --diff of two files named as given, run in their folder: its standard
// output and its standard error.
std::pair<QByteArray, QByteArray> diff(const QString& folder, const QStringList& arguments) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.start(QStringLiteral(CORVALIN_CLI), QStringList{QStringLiteral("--diff")} + arguments);
  process.closeWriteChannel();
  if (!process.waitForFinished(30000)) return {"corvalin-cli did not finish", {}};
  return {process.readAllStandardOutput(), process.readAllStandardError()};
}

// The window's copy commands and the command line's format of the same bytes.
const struct {
  const char* menu;
  const char* format;
  platform::TMenuItem* (*item)(const TForm1&);
} copies[] = {
    {"Copy Lf Pane", "display", [](const TForm1& form) { return form.Copy1; }},
    {"Copy Rt Pane as text", "text", [](const TForm1& form) { return form.CopyRightPane1; }},
    {"Copy Rt Pane as excel", "excel", [](const TForm1& form) { return form.CopyRtPaneasparam1; }},
    {"Copy Rt Pane as param", "param", [](const TForm1& form) { return form.CopyRtPaneasparam2; }},
};

// The window's "Copy as ... Options" and the command line's --reproduce form:
// the window copies the line without its line end.
const struct {
  const char* menu;
  const char* form;
  platform::TMenuItem* (*item)(const TForm1&);
} reproductions[] = {
    {"Copy as Encoder Options", "encoder",
     [](const TForm1& form) { return form.CopyasEncoderOptions1; }},
    {"Copy as ffmpeg Options", "ffmpeg",
     [](const TForm1& form) { return form.CopyasffmpegOptions1; }},
    {"Copy as HandBrake Options", "handbrake",
     [](const TForm1& form) { return form.CopyasHandBrakeOptions1; }},
};

// A drop as a file manager makes it, on the main window.
void drop(const QString& path) {
  QWidget* target = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    // Only a visible main window counts; if several were visible, the last one would be taken.
    if (qobject_cast<QMainWindow*>(top) && top->isVisible()) target = top;
  }
  test_support::drop_files_on(target, {QUrl::fromLocalFile(path)});
  QApplication::processEvents();
}

}  // namespace

class WindowCliTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void pasteGivesTheCommandLinesBytes_data();
  void pasteGivesTheCommandLinesBytes();
  void fileGivesTheCommandLinesBytes_data();
  void fileGivesTheCommandLinesBytes();
  void compareWindowGivesTheDiffsBytes_data();
  void compareWindowGivesTheDiffsBytes();

 private:
  void compareCopies(const QStringList& source, const QByteArray& input);
  // reproduce_source: the source as --reproduce takes it.
  void compareReproductions(const QStringList& reproduce_source, const QByteArray& input);
};

void WindowCliTest::init() {
  platform::SetMessageBeepHook([](platform::UINT) {});
  // Sources without settings to reproduce raise the error box; it must not block.
  platform::Application().OnException = [](platform::TObject*, const std::exception&) {};
  Form1 = new TForm1();
  Form1->Show();
}

void WindowCliTest::cleanup() {
  delete Form1;
  Form1 = nullptr;
  platform::Application().OnException = nullptr;
  platform::SetMessageBeepHook({});
}

void WindowCliTest::compareCopies(const QStringList& source, const QByteArray& input) {
  for (const auto& copy : copies) {
    // Emptied before each click: a command that copies nothing then reads as empty, not as the
    // pasted text or the previous format's result.
    platform::Clipboard().SetAsText("");
    copy.item(*Form1)->Click();
    const QByteArray window = bytes(platform::Clipboard().AsText());
    // The program is started anew for each format, with the same source and input. For a paste and
    // the first row the arguments are --format display --paste.
    const QByteArray command_line = cli(
        QStringList{QStringLiteral("--format"), QString::fromLatin1(copy.format)} + source, input);
    // Both sides are printed as hex, since the bytes may be no valid text and differences such as
    // CR against LF would not show. A mismatch leaves this function, so later formats are not
    // tried.
    QVERIFY2(
        window == command_line,
        qPrintable(QStringLiteral("%1: window %2, command line %3")
                       .arg(QString::fromLatin1(copy.menu), QString::fromLatin1(window.toHex(' ')),
                            QString::fromLatin1(command_line.toHex(' ')))));
  }
}

// Where the command line prints nothing (no settings, or neither x264's nor
// x265's), the window leaves the clipboard as it was: empty here.
void WindowCliTest::compareReproductions(const QStringList& reproduce_source,
                                         const QByteArray& input) {
  for (const auto& copy : reproductions) {
    platform::Clipboard().SetAsText("");
    copy.item(*Form1)->Click();
    const QByteArray window = bytes(platform::Clipboard().AsText());
    const QByteArray command_line =
        cli(QStringList{QStringLiteral("--reproduce=") + QString::fromLatin1(copy.form)} +
                reproduce_source,
            input);
    const QByteArray window_line = window.isEmpty() ? window : window + '\n';
    QVERIFY2(window_line == command_line,
             qPrintable(QStringLiteral("%1: window %2, command line %3")
                            .arg(QString::fromLatin1(copy.menu), QString::fromLatin1(window),
                                 QString::fromLatin1(command_line))));
  }
}

void WindowCliTest::pasteGivesTheCommandLinesBytes_data() {
  QTest::addColumn<QByteArray>("pasted");
  QTest::newRow("settings string") << QByteArray(
      "x264 - core 164 - H.264/MPEG-4 AVC codec - options: cabac=1 ref=3 deblock=1:0:0");
  QTest::newRow("slash list") << QByteArray("cabac=1 / ref=3 / me=hex");
  QTest::newRow("command line") << QByteArray("--crf 18 --ref 3 --no-cabac --stats \"a b.log\"");
  QTest::newRow("crlf lines") << QByteArray("cabac=1\r\nref=3\r\n\r\nme=hex\r\n");
  QTest::newRow("utf-8 beyond latin-1") << QByteArray(
      "title=\xE6\x97\xA5\xE6\x9C\xAC / price=\xE2\x82\xAC"
      "5 / smile=\xF0\x9F\x98\x80");
  QTest::newRow("latin-1 bytes") << QByteArray("name=caf\xE9 x=\xFF y=\x80\xBF");
  QTest::newRow("latin-1 form of utf-8") << QByteArray("stats=caf\xC3\x83\xC2\xA9.log");
  QTest::newRow("invalid utf-8") << QByteArray(
      "a=\xC0\xAF b=\xED\xA0\x80 c=\xF4\x90\x80\x80 d=\xE2\x82");
  QTest::newRow("lone cr and lf") << QByteArray("a=1\rb=2\nc=3");
  QTest::newRow("hyphens and tabs") << QByteArray("no-allow-non-conformance\tbframe-bias=0");
  QTest::newRow("empty") << QByteArray();
  QTest::newRow("x265 string with quoted values") << QByteArray(
      "x265 (build 199) - 3.5+1:[Linux][GCC 12.2.0][64 bit] 10bit - H.265/HEVC codec - options: "
      "cpuid=1111039 bitdepth=10 master-display=G(13250,34500)B(7500,3000)R(34000,16000)"
      "WP(15635,16450)L(10000000,1) max-cll=1000,400 no-open-gop keyint=-1 pass=2 stats=a'b.log");
  QTest::newRow("media inspector x264 list") << QByteArray(
      "cabac=0 / ref=5 / deblock=1:-1:-1 / analyse=0x3:0x113 / me=umh / subme=8 / psy=1 / "
      "psy_rd=1.00:0.15 / mixed_ref=1 / me_range=16 / chroma_me=1 / trellis=2 / 8x8dct=1 / "
      "cqm=0 / deadzone=21,11 / chroma_qp_offset=-3 / threads=6 / interlaced=tff / "
      "keyint=infinite / rc=2pass / bitrate=1200 / ratetol=1.0 / qcomp=0.60 / aq=1:1.00");
}

void WindowCliTest::pasteGivesTheCommandLinesBytes() {
  QFETCH(QByteArray, pasted);
  platform::Clipboard().SetAsText(pasted.toStdString());
  Form1->Paste1->Click();
  compareCopies({QStringLiteral("--paste")}, pasted);
  compareReproductions({QStringLiteral("--paste")}, pasted);
}

void WindowCliTest::fileGivesTheCommandLinesBytes_data() {
  QTest::addColumn<QString>("path");
  const QDir fixtures(QStringLiteral(CORVALIN_FIXTURES));
  for (const QString& name : fixtures.entryList(QDir::Files, QDir::Name)) {
    // The fixture folder also holds shell scripts, which are no input for this test.
    if (name.endsWith(QStringLiteral(".sh"))) continue;
    QTest::newRow(qPrintable(name)) << fixtures.filePath(name);
  }
}

void WindowCliTest::fileGivesTheCommandLinesBytes() {
  QFETCH(QString, path);
  drop(path);
  QCOMPARE(Form1->fd1->FileCount(), 1);
  // A file without settings shows nothing, and the command line prints
  // nothing on standard output for it.
  compareCopies({path}, {});
  compareReproductions({path}, {});
}

void WindowCliTest::compareWindowGivesTheDiffsBytes_data() {
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QString>("a");
  QTest::addColumn<QString>("b");
  const QString fixtures = QStringLiteral(CORVALIN_FIXTURES);
  QTest::newRow("two x265 versions")
      << fixtures + QStringLiteral("/explain") << QStringLiteral("x265-3.5-medium.265")
      << QStringLiteral("x265-3.6-medium.265");
  QTest::newRow("x264 presets") << fixtures << QStringLiteral("x264-medium.264")
                                << QStringLiteral("x264-slow.264");
}

// The compare window's Copy is --diff --format excel's rows (of the names the
// window shows), with "Only differences" and without; its status line is
// what --diff says on standard error, the notes joined by "; ".
void WindowCliTest::compareWindowGivesTheDiffsBytes() {
  QFETCH(QString, folder);
  QFETCH(QString, a);
  QFETCH(QString, b);
  Form1->OpenFile((folder + '/' + a).toStdString());
  Form1->CompareWith((folder + '/' + b).toStdString());
  TCompareForm& compare = *Form1->CompareForm1;
  QByteArray notes;
  for (const bool all : {false, true}) {
    if (all) compare.cb1->Click();
    compare.Button1->Click();
    const QByteArray window = bytes(platform::Clipboard().AsText());
    QStringList arguments{QStringLiteral("--format"), QStringLiteral("excel"), a, b};
    if (all) arguments.prepend(QStringLiteral("--all"));
    const auto [out, err] = diff(folder, arguments);
    QCOMPARE(window, out);
    notes = err;
  }
  QByteArray line;
  for (const QByteArray& note : notes.split('\n')) {
    if (note.isEmpty()) continue;
    if (!line.isEmpty()) line += "; ";
    line += note.mid(static_cast<qsizetype>(std::string_view("corvalin-cli: ").size()));
  }
  QCOMPARE(bytes(compare.StatusBar1->SimpleText()), line);
}

int main(int argc, char** argv) {
  QApplication toolkit(argc, argv);
  // Needs the toolkit object above. The test object comes last, so it is destroyed first.
  platform::Application().Initialize(argc, argv);
  WindowCliTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_cli_test.moc"
