/*
 * Implements what all window controls share on top of a QWidget: creation and teardown, size,
 * colour, tab order, focus and enabling. Sizes come in and go out as pixels at 96 dpi and are
 * scaled to the widget's screen in between. Alignment and size requests are handed to AlignLayout,
 * which stores them on the widget, and children are placed in a control's container, which may
 * differ from its widget.
 */
#include <QAbstractScrollArea>
#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/qt/align_layout.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/window_registry.hpp"

namespace platform {

TWinControl::Impl::Impl(QWidget* widget, QWidget* container)
    : widget(widget), container(container ? container : widget) {}

namespace qt {

QWidget* container_of(TWinControl* parent) {
  return parent ? parent->impl().container : nullptr;
}

void place(QWidget* widget, TWinControl* parent) {
  QWidget* container = container_of(parent);
  // Without a parent the widget stays outside any layout. Otherwise the first child creates the
  // container's AlignLayout, and the order of these calls becomes the docking order.
  if (!container) return;
  QLayout* layout = container->layout();
  if (!layout) layout = new AlignLayout(container);
  layout->addWidget(widget);
}

double dpi_scale(const QWidget* widget) {
  // A null widget is measured by the primary screen, and no screen at all counts as 96 dpi. At 120
  // dpi the scale is 1.25, so 100 pixels become 125.
  const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
}

int scaled(int pixels, const QWidget* widget) {
  return static_cast<int>(std::lround(pixels * dpi_scale(widget)));
}

}  // namespace qt

namespace {

int unscaled(int pixels, const QWidget* widget) {
  // Rounding to the nearest pixel brings a set size back unchanged on scales of 1 and above: at
  // 1.25, 50 is stored as 63 (62.5 rounded up), and 63 / 1.25 = 50.4 reads as 50.
  return static_cast<int>(std::lround(pixels / qt::dpi_scale(widget)));
}

QColor system_colour(TColor color) {
  const QPalette palette = QApplication::palette();
  switch (color) {
    case TColor::clBtnFace:
      return palette.color(QPalette::Button);
    case TColor::clInactiveBorder:
      // Windows' inactive border is a light grey next to the button face in
      // light themes; Midlight is that step in light and dark palettes alike.
      return palette.color(QPalette::Midlight);
    case TColor::clWindow:
    case TColor::clDefault:
      break;
  }
  return palette.color(QPalette::Base);
}

}  // namespace

TWinControl::TWinControl(TComponent* owner, std::unique_ptr<Impl> impl)
    : TComponent(owner), impl_(std::move(impl)) {}

TWinControl::~TWinControl() {
  // Owned components (a drop receiver hooked into this window among them) go
  // while the window still exists.
  DestroyComponents();
  // The handle leaves the registry before its widget is deleted, so the registry does not keep an
  // entry for a destroyed window. A control whose Handle was never asked for has none to remove.
  if (impl_->handle) qt::unregister_window(impl_->handle);
  delete impl_->widget.data();
}

HWND TWinControl::Handle() {
  // Registered on first use; later calls return the same handle.
  if (!impl_->handle) impl_->handle = qt::register_window(impl_->widget);
  return impl_->handle;
}

void TWinControl::SetAlign(TAlign align) {
  qt::AlignLayout::set_align(impl_->widget, align);
}

void TWinControl::SetWidth(int width) {
  qt::AlignLayout::set_width(impl_->widget, qt::scaled(width, impl_->widget));
}

void TWinControl::SetHeight(int height) {
  qt::AlignLayout::set_height(impl_->widget, qt::scaled(height, impl_->widget));
}

void TWinControl::SetMinSize(int width, int height) {
  QWidget* widget = impl_->widget;
  // A negative side is passed on as -1, the layout's mark for unset, and is not scaled.
  const auto side = [widget](int pixels) { return pixels < 0 ? -1 : qt::scaled(pixels, widget); };
  qt::AlignLayout::set_minimum(widget, QSize(side(width), side(height)));
  // A form's least client area is its central widget's to report.
  if (impl_->container != impl_->widget) impl_->container->updateGeometry();
}

int TWinControl::Width() const {
  return unscaled(impl_->widget->width(), impl_->widget);
}

int TWinControl::Height() const {
  return unscaled(impl_->widget->height(), impl_->widget);
}

void TWinControl::SetColor(TColor color) {
  QWidget* widget = impl_->widget;
  if (color == TColor::clDefault) {
    // An empty palette drops the control's own colours, so it takes those of its surroundings
    // again.
    widget->setPalette(QPalette());
    return;
  }
  QPalette palette = widget->palette();
  const QColor colour = system_colour(color);
  // A scroll area paints its content with Base; other widgets show Window, and only once they fill
  // their own background.
  if (qobject_cast<QAbstractScrollArea*>(widget)) {
    palette.setColor(QPalette::Base, colour);
  } else {
    palette.setColor(QPalette::Window, colour);
    widget->setAutoFillBackground(true);
  }
  widget->setPalette(palette);
}

void TWinControl::SetTabOrder(int order) {
  impl_->tab_order = order;
  QWidget* parent = impl_->widget->parentWidget();
  if (!parent) return;
  // Qt keeps one focus chain; the siblings that were given an order are put
  // into it one behind the other.
  impl_->widget->setProperty("corvalin_tab_order", order);
  // Sorted by order number, with equal numbers kept in sibling order. The chain is linked anew on
  // each call, so controls may get their numbers in any sequence: orders 2, 0 and 1 are linked as
  // 0 to 1, then 1 to 2.
  std::multimap<int, QWidget*> ordered;
  for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QVariant value = sibling->property("corvalin_tab_order");
    if (value.isValid()) ordered.emplace(value.toInt(), sibling);
  }
  QWidget* previous = nullptr;
  for (const auto& [position, widget] : ordered) {
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

void TWinControl::SetFocus() {
  impl_->widget->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
  return impl_->widget->hasFocus();
}

void TWinControl::SetEnabled(bool on) {
  impl_->widget->setEnabled(on);
}

bool TWinControl::Enabled() const {
  // Also false while a parent is disabled, even after SetEnabled(true) on this control.
  return impl_->widget->isEnabled();
}

}  // namespace platform
