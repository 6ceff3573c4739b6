#include "platform/qt/application_impl.hpp"

#include <QFile>
#include <QMessageBox>

#include "platform/form.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/display_text.hpp"
#include "platform/qt/window_registry.hpp"

namespace platform {
namespace {

// Qt may not be unwound through: whatever a handler lets out is reported at
// the boundary, and the event loop goes on.
class GuardedApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      Application().HandleException(nullptr, std::current_exception());
      return false;
    }
  }
};

std::string program_path() {
  const QByteArray path = QFile::encodeName(QCoreApplication::applicationFilePath());
  return {path.constData(), static_cast<std::size_t>(path.size())};
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr), impl_(std::make_unique<Impl>()) {}

TApplication::~TApplication() {
  // The forms go before the QApplication their widgets need.
  DestroyComponents();
  // Qt's own globals may already be gone during static destruction, and
  // deleting a QApplication then crashes; Run shuts it down in time.
  static_cast<void>(impl_->owned_app.release());
}

void TApplication::Initialize(int& argc, char** argv) {
  if (!QApplication::instance()) {
    impl_->owned_app = std::make_unique<GuardedApplication>(argc, argv);
  }
  // The main form's close ends the loop, not the last window's (an error box
  // may be the last one).
  QApplication::setQuitOnLastWindowClosed(false);
  qt::install_drop_target();
  impl_->title = title_from_program_path(program_path());
  // QApplication has taken its own options (-platform, -style) off argv.
  impl_->arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::vector<std::string> TApplication::Arguments() const {
  return impl_->arguments;
}

std::string TApplication::Title() const {
  return impl_->title;
}

TForm* TApplication::MainForm() const {
  return impl_->main_form;
}

void TApplication::Run() {
  if (impl_->main_form) impl_->main_form->Show();
  QApplication::exec();
  DestroyComponents();
  impl_->owned_app.reset();
}

void TApplication::Terminate() {
  QCoreApplication::quit();
}

void TApplication::ShowException(const std::exception& error) {
  QWidget* parent = QApplication::activeWindow();
  if (!parent && impl_->main_form) parent = impl_->main_form->impl().widget;
  QMessageBox box(QMessageBox::Critical, qt::to_display(Title()),
                  qt::to_display(error_box_text(error.what())), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace platform
