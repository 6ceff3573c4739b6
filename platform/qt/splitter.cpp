/*
 * A narrow bar that resizes a docked neighbour while the left button drags it. A press picks the
 * neighbour and records the starting point and width, each move computes a new width from those,
 * and the release ends the drag. AlignLayout supplies the neighbour and its limits and applies the
 * width; a double click goes to the program's handler through the application.
 */
#include "platform/splitter.hpp"

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/application.hpp"
#include "platform/qt/align_layout.hpp"
#include "platform/qt/control_impl.hpp"

namespace platform {
namespace {

constexpr int bar_width = 3;

class SplitterBar : public QWidget {
 public:
  SplitterBar(TSplitter* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setCursor(Qt::SplitHCursor);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    resized_ = qt::AlignLayout::docked_before(this);
    if (!resized_) return;
    press_x_ = static_cast<int>(std::lround(event->globalPosition().x()));
    start_width_ = resized_->width();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (!resized_ || !(event->buttons() & Qt::LeftButton)) return;
    const int least = qt::AlignLayout::least_of(resized_).width();
    // Where the room is less than the minimum, the minimum wins; std::clamp needs its bounds in
    // order.
    const int most = std::max(least, qt::AlignLayout::room_for(resized_));
    // Moving left widens: pressed at 500 with width 200, a pointer at 470 asks for 230. Screen
    // coordinates are used because the bar itself may shift as the neighbour is resized.
    const int wanted =
        start_width_ + press_x_ - static_cast<int>(std::lround(event->globalPosition().x()));
    const int width = std::clamp(wanted, least, most);
    if (width != resized_->width()) qt::AlignLayout::set_width(resized_, width);
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) resized_ = nullptr;
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    resized_ = nullptr;
    Application().Dispatch(owner_, [owner = owner_] {
      if (owner->OnDblClick) owner->OnDblClick(owner);
    });
  }

 private:
  TSplitter* owner_;
  // Becomes null by itself if the control is destroyed during the drag, and the moves are then
  // ignored.
  QPointer<QWidget> resized_;  // while a drag goes on
  int press_x_ = 0;
  int start_width_ = 0;
};

std::unique_ptr<TWinControl::Impl> splitter_impl(TSplitter* splitter, TWinControl* parent) {
  return std::make_unique<TWinControl::Impl>(new SplitterBar(splitter, qt::container_of(parent)));
}

}  // namespace

// The bar receives this before the base is constructed, so its constructor may only store the
// pointer.
TSplitter::TSplitter(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, splitter_impl(this, parent)) {
  qt::place(impl().widget, parent);
  SetAlign(TAlign::alRight);
  SetWidth(bar_width);
}

}  // namespace platform
