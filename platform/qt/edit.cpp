/*
 * A one-line text field over QLineEdit: bytes go in through to_display and come out as UTF-8, and
 * text changes reach OnChange through Dispatch.
 */
#include "platform/edit.hpp"

#include <QLineEdit>

#include "platform/application.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/display_text.hpp"

namespace platform {
namespace {

std::unique_ptr<TWinControl::Impl> edit_impl(TEdit* edit, TWinControl* parent) {
  auto* widget = new QLineEdit(qt::container_of(parent));
  widget->setFocusPolicy(Qt::StrongFocus);
  // textChanged fires for SetText as well as typing, but not when the text stays the same.
  QObject::connect(widget, &QLineEdit::textChanged, [edit] {
    Application().Dispatch(edit, [edit] {
      if (edit->OnChange) edit->OnChange(edit);
    });
  });
  return std::make_unique<TWinControl::Impl>(widget);
}

// The cast holds because edit_impl made the widget.
QLineEdit& line_of(const TEdit& edit) {
  return *static_cast<QLineEdit*>(edit.impl().widget.data());
}

}  // namespace

TEdit::TEdit(TComponent* owner, TWinControl* parent) : TWinControl(owner, edit_impl(this, parent)) {
  qt::place(impl().widget, parent);
}

// May differ from the bytes set: a lone "\xE9" comes back as "\xC3\xA9".
std::string TEdit::Text() const {
  const QByteArray text = line_of(*this).text().toUtf8();
  return {text.constData(), static_cast<std::size_t>(text.size())};
}

void TEdit::SetText(const std::string& text) {
  line_of(*this).setText(qt::to_display(text));
}

}  // namespace platform
