#include "platform/status_bar.hpp"

#include <QLabel>

#include "platform/qt/align_layout.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/latin1.hpp"

namespace platform {
namespace {

QLabel& label_of(const TStatusBar& bar) {
  return *static_cast<QLabel*>(bar.impl().widget.data());
}

std::unique_ptr<TWinControl::Impl> status_impl(TWinControl* parent) {
  auto* label = new QLabel(qt::container_of(parent));
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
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
  qt::AlignLayout::set_height(&label, label.fontMetrics().height() + 2 * label.frameWidth() + 2);
  qt::AlignLayout::set_align(&label, TAlign::alBottom);
}

void TStatusBar::SetSimpleText(std::string_view text) {
  label_of(*this).setText(qt::to_qstring(text.substr(0, text.find('\0'))));
}

std::string TStatusBar::SimpleText() const {
  return qt::to_bytes(label_of(*this).text());
}

}  // namespace platform
