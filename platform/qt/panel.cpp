/*
 * Makes a panel from a raised QFrame with a line width of 1. The frame is handed to the base class
 * first; placing it needs impl(), so that waits for the constructor body.
 */
#include "platform/panel.hpp"

#include <QFrame>

#include "platform/qt/control_impl.hpp"

namespace platform {
namespace {

std::unique_ptr<TWinControl::Impl> panel_impl(TWinControl* parent) {
  auto* frame = new QFrame(qt::container_of(parent));
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  frame->setLineWidth(1);
  return std::make_unique<TWinControl::Impl>(frame);
}

}  // namespace

TPanel::TPanel(TComponent* owner, TWinControl* parent) : TWinControl(owner, panel_impl(parent)) {
  qt::place(impl().widget, parent);
}

}  // namespace platform
