// compare_shot A B PICTURE: starts the window as the program does, opens A in
// it, compares it with B with every row shown, and saves what the screen shows
// of the compare window as PICTURE. Made for scripts/screenshot.sh, which runs
// it under Xvfb.
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "platform/application.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/sound.hpp"
#include "ui/Unit1.hpp"

int main(int argc, char** argv) {
  QApplication toolkit(argc, argv);
  platform::Application().Initialize(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: compare_shot A B PICTURE\n");
    return 2;
  }
  const QString picture = QString::fromLocal8Bit(argv[3]);
  platform::SetMessageBeepHook([](platform::UINT) {});
  int status = 1;

  Form1 = new TForm1();
  Form1->OpenAtStart(argv[1]);
  // The window manager needs a moment to map and decorate each window.
  QTimer::singleShot(500, [&] {
    Form1->CompareWith(argv[2]);
    Form1->CompareForm1->cb1->Click();  // every row, the differing ones marked
    QTimer::singleShot(800, [&] {
      QWidget* window = Form1->CompareForm1->impl().widget;
      const QPixmap desktop = window->screen()->grabWindow(0);
      if (desktop.copy(window->frameGeometry()).save(picture, "PNG")) status = 0;
      Form1->Close();
    });
  });
  platform::Application().Run();
  return status;
}
