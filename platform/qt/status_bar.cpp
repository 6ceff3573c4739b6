#include "platform/status_bar.hpp"
#include "platform/common/c_string.hpp"

#include <QLabel>
#include <QTextDocument>

#include "platform/qt/align_layout.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/display_text.hpp"

namespace platform {
namespace {

QLabel& label_of(const TStatusBar& bar) {
  return *static_cast<QLabel*>(bar.impl().widget.data());
}

std::unique_ptr<TWinControl::Impl> status_impl(TWinControl* parent) {
  auto* label = new QLabel(qt::container_of(parent));
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Without this the label would guess the format and could render text that looks like markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  label->setIndent(2);
  return std::make_unique<TWinControl::Impl>(label);
}

}  // namespace

TStatusBar::TStatusBar(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, status_impl(parent)) {
  qt::place(impl().widget, parent);
  QLabel& label = label_of(*this);
  // A font height of 16 and a frame width of 1 give 16 + 2 + 2 = 20.
  qt::AlignLayout::set_height(&label, label.fontMetrics().height() + 2 * label.frameWidth() + 2);
  qt::AlignLayout::set_align(&label, TAlign::alBottom);
}

// The shown text does not give back its bytes (see display_text.hpp), so the
// label keeps them beside it.
constexpr const char* held_bytes = "corvalin_bytes";

void TStatusBar::SetSimpleText(std::string_view text) {
  const std::string_view shown = c_string_part(text);
  QLabel& label = label_of(*this);
  label.setProperty(held_bytes, QByteArray(shown.data(), static_cast<qsizetype>(shown.size())));
  label.setText(qt::to_display(shown));
}

std::string TStatusBar::SimpleText() const {
  return label_of(*this).property(held_bytes).toByteArray().toStdString();
}

// As plain text: a key read from a file may hold what Qt would take for
// markup.
void TStatusBar::SetHint(std::string_view text) {
  const std::string_view shown = c_string_part(text);
  label_of(*this).setToolTip(
      shown.empty() ? QString()
                    : Qt::convertFromPlainText(qt::to_display(shown), Qt::WhiteSpaceNoWrap));
}

}  // namespace platform
