#include "platform/message_box.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "platform/form.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/display_text.hpp"

namespace platform {

void ShowMessage(TForm* owner, const std::string& title, const std::string& text) {
  QWidget* parent = owner ? owner->impl().widget.data() : QApplication::activeWindow();
  const QPointer<QWidget> focus = QApplication::focusWidget();
  QMessageBox box(QMessageBox::Information, qt::to_display(title), qt::to_display(text),
                  QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
  // The keyboard goes back where it was, also where no window manager gives
  // the activation back to the owner.
  if (focus && focus->isVisible()) {
    focus->activateWindow();
    focus->setFocus(Qt::ActiveWindowFocusReason);
  }
}

std::string ToolkitVersion() {
  return std::string("Qt ") + qVersion();
}

}  // namespace platform
