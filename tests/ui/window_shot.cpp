// window_shot STREAM PICTURE: starts the window as the program does, drops
// STREAM on it the way a file manager does, and saves what the screen shows of
// the window (title bar included where a window manager draws one) as PICTURE.
// Made for scripts/screenshot.sh, which runs it under Xvfb.
#include <QApplication>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <cstdio>

#include "platform/application.hpp"
#include "platform/sound.hpp"
#include "ui/Unit1.hpp"

#include "../platform/qt_drop.hpp"

namespace {

QMainWindow* main_window() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<QMainWindow*>(top); window && window->isVisible()) {
      return window;
    }
  }
  return nullptr;
}

void drop_file(QWidget* target, const QString& path) {
  test_support::drop_files_on(target, {QUrl::fromLocalFile(path)});
}

}  // namespace

int main(int argc, char** argv) {
  // Its own toolkit object, gone before the program's globals.
  QApplication toolkit(argc, argv);
  platform::Application().Initialize(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_shot STREAM PICTURE\n");
    return 2;
  }
  const QString stream = QString::fromLocal8Bit(argv[1]);
  const QString picture = QString::fromLocal8Bit(argv[2]);
  platform::SetMessageBeepHook([](platform::UINT) {});
  int status = 1;

  Form1 = new TForm1();
  // The window manager needs a moment to map and decorate the window; the
  // shot waits for the drop's repaint too.
  QTimer::singleShot(500, [&] {
    QMainWindow* window = main_window();
    if (!window) return platform::Application().Terminate();
    drop_file(window, stream);
    QTimer::singleShot(500, [&, window] {
      const QRect frame = window->frameGeometry();
      // The whole screen, then the frame out of it: a grab of the root window's
      // part alone comes back empty once a window manager has reparented the window.
      const QPixmap desktop = window->screen()->grabWindow(0);
      const QPixmap shot = desktop.copy(frame);
      if (shot.save(picture, "PNG")) status = 0;
      Form1->Close();
    });
  });
  platform::Application().Run();
  return status;
}
