#include "platform/input_query.hpp"

#include <QInputDialog>
#include <QLineEdit>

#include "platform/form.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/display_text.hpp"

namespace platform::detail {

std::optional<std::string> show_input_query(TForm* owner, const std::string& title,
                                            const std::string& prompt, const std::string& text) {
  QWidget* parent = owner ? owner->impl().widget.data() : nullptr;
  bool ok = false;
  const QString answer =
      QInputDialog::getText(parent, qt::to_display(title), qt::to_display(prompt),
                            QLineEdit::Normal, qt::to_display(text), &ok);
  if (!ok) return std::nullopt;
  // Typed characters have no bytes of their own yet: UTF-8.
  return answer.toStdString();
}

}  // namespace platform::detail
