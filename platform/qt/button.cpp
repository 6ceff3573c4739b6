/*
 * Builds the push button on a QPushButton and routes its clicked signal through Dispatch to
 * OnClick, so a throwing handler ends in HandleException.
 */
#include "platform/button.hpp"

#include <QPushButton>

#include "platform/application.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/latin1.hpp"

namespace platform {
namespace {

std::unique_ptr<TWinControl::Impl> button_impl(TButton* button, TWinControl* parent,
                                               const std::string& caption) {
  auto* widget = new QPushButton(qt::to_qstring(caption), qt::container_of(parent));
  widget->setFocusPolicy(Qt::StrongFocus);
  widget->setAutoDefault(false);
  // The button is still under construction here, so only its address is captured; OnClick is
  // looked up at each click and may be set later.
  QObject::connect(widget, &QPushButton::clicked, [button] {
    Application().Dispatch(button, [button] {
      if (button->OnClick) button->OnClick(button);
    });
  });
  return std::make_unique<TWinControl::Impl>(widget);
}

}  // namespace

TButton::TButton(TComponent* owner, TWinControl* parent, const std::string& caption)
    : TWinControl(owner, button_impl(this, parent, caption)) {
  qt::place(impl().widget, parent);
}

void TButton::Click() {
  // Goes through Qt's own click, so the signal above fires.
  static_cast<QPushButton*>(impl().widget.data())->click();
}

}  // namespace platform
