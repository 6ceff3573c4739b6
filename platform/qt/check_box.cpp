/*
 * Puts a check box on a QCheckBox and passes its clicks through the application's Dispatch to
 * OnClick. The handler is looked up at each click, so it may be set or replaced after
 * construction.
 */
#include "platform/check_box.hpp"

#include <QCheckBox>

#include "platform/application.hpp"
#include "platform/qt/align_layout.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/display_text.hpp"

namespace platform {
namespace {

QCheckBox& box_of(const TCheckBox& box) {
  // The cast is unchecked and relies on box_impl having made the widget a QCheckBox.
  return *static_cast<QCheckBox*>(box.impl().widget.data());
}

std::unique_ptr<TWinControl::Impl> box_impl(TCheckBox* box, TWinControl* parent,
                                            const std::string& caption) {
  auto* widget = new QCheckBox(qt::to_display(caption), qt::container_of(parent));
  widget->setFocusPolicy(Qt::StrongFocus);
  // clicked comes from the user's click and Space only, never from setChecked.
  QObject::connect(widget, &QCheckBox::clicked, [box] {
    Application().Dispatch(box, [box] {
      if (box->OnClick) box->OnClick(box);
    });
  });
  return std::make_unique<TWinControl::Impl>(widget);
}

}  // namespace

TCheckBox::TCheckBox(TComponent* owner, TWinControl* parent, const std::string& caption)
    : TWinControl(owner, box_impl(this, parent, caption)) {
  qt::place(impl().widget, parent);
  QWidget* box = impl().widget;
  // The least width is what the box and its caption ask for; -1 leaves the height unset.
  qt::AlignLayout::set_minimum(box, QSize(box->sizeHint().width(), -1));
}

bool TCheckBox::Checked() const {
  return box_of(*this).isChecked();
}

void TCheckBox::SetChecked(bool on) {
  box_of(*this).setChecked(on);
}

void TCheckBox::Click() {
  // Toggles the box and emits clicked, so OnClick runs, unlike with SetChecked. A disabled box
  // ignores it.
  box_of(*this).click();
}

}  // namespace platform
