// about_shot PICTURE: starts the window as the program does, opens Help >
// "About Corvalin" with its F1 key, and saves what the screen shows of the
// box (title bar included where a window manager draws one) as PICTURE. Made
// for scripts/screenshot.sh, which runs it under Xvfb.
#include <QApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "platform/application.hpp"
#include "ui/Unit1.hpp"

namespace {

QMainWindow* main_window() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<QMainWindow*>(top); window && window->isVisible()) {
      return window;
    }
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication toolkit(argc, argv);
  platform::Application().Initialize(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: about_shot PICTURE\n");
    return 2;
  }
  const QString picture = QString::fromLocal8Bit(argv[1]);
  int status = 1;

  Form1 = new TForm1();
  // The window manager needs a moment to map and decorate each window.
  QTimer::singleShot(500, [&] {
    QMainWindow* window = main_window();
    if (!window) return platform::Application().Terminate();
    // Runs inside the box's own loop, which F1 below starts.
    QTimer::singleShot(1500, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        const QPixmap desktop = box->screen()->grabWindow(0);
        if (desktop.copy(box->frameGeometry()).save(picture, "PNG")) status = 0;
        box->close();
      }
      Form1->Close();
    });
    QTest::keyClick(window, Qt::Key_F1);
  });
  platform::Application().Run();
  return status;
}
