/*
 * Keeps each control's docking settings as dynamic properties on its widget and turns them into
 * geometry with the docking functions. The static setters record a value and ask the parent's
 * layout for a new pass; Qt then calls minimumSize and setGeometry, which both rebuild the docking
 * list from the properties through items(). The order of items_ is the order of docking, and its
 * index also addresses the rects and the room of a placement.
 */
#include "platform/qt/align_layout.hpp"

#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace platform::qt {
namespace {

// A property that was never set reads as invalid: the alignment is then alNone, the width and
// height are the widget's present ones, and both sides of the minimum are -1, which means unset.
constexpr const char* align_property = "corvalin_align";
constexpr const char* width_property = "corvalin_width";
constexpr const char* height_property = "corvalin_height";
constexpr const char* minimum_property = "corvalin_minimum";

// A narrow window squeezes a right-aligned control; widening it again gives the
// control back the width it was given, not the squeezed one.
int docked_width(const QWidget* widget) {
  const QVariant value = widget->property(width_property);
  return value.isValid() ? value.toInt() : widget->width();
}

int docked_height(const QWidget* widget) {
  const QVariant value = widget->property(height_property);
  return value.isValid() ? value.toInt() : widget->height();
}

// The parent lays its controls out again, and the layouts above it learn
// the parent's new least size, up to the form's minimum.
void relayout_parent_of(QWidget* widget) {
  QWidget* parent = widget->parentWidget();
  if (!parent || !parent->layout()) return;
  // invalidate schedules a layout pass and does not run it here, so geometry read right after a
  // setter can still be the old one. Without a parent or layout the property simply waits until a
  // layout reads it.
  parent->layout()->invalidate();
  parent->updateGeometry();
}

AlignLayout* layout_of(const QWidget* widget) {
  return widget ? dynamic_cast<AlignLayout*>(widget->layout()) : nullptr;
}

}  // namespace

AlignLayout::AlignLayout(QWidget* parent) : QLayout(parent) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
}

// The layout owns its items but not their widgets. takeAt(0) returns nullptr once the list is
// empty, which ends the loop.
AlignLayout::~AlignLayout() {
  while (QLayoutItem* item = AlignLayout::takeAt(0)) delete item;
}

void AlignLayout::set_align(QWidget* widget, TAlign align) {
  widget->setProperty(align_property, static_cast<int>(align));
  relayout_parent_of(widget);
}

void AlignLayout::set_width(QWidget* widget, int width) {
  // The property holds the wanted width and resize changes only the present one. After
  // set_width(200) and a squeeze to 120, docked_width still answers 200 for the next pass.
  widget->setProperty(width_property, width);
  widget->resize(width, widget->height());
  relayout_parent_of(widget);
}

void AlignLayout::set_height(QWidget* widget, int height) {
  widget->setProperty(height_property, height);
  widget->resize(widget->width(), height);
  relayout_parent_of(widget);
}

void AlignLayout::set_minimum(QWidget* widget, QSize minimum) {
  widget->setProperty(minimum_property, minimum);
  relayout_parent_of(widget);
}

TAlign AlignLayout::align_of(const QWidget* widget) {
  const QVariant value = widget->property(align_property);
  return value.isValid() ? static_cast<TAlign>(value.toInt()) : TAlign::alNone;
}

QSize AlignLayout::least_of(const QWidget* widget) {
  const QVariant value = widget->property(minimum_property);
  const QSize minimum = value.isValid() ? value.toSize() : QSize(-1, -1);
  // A container needs what its own controls need, and its frame around them.
  const QSize inner = layout_of(widget) ? widget->layout()->totalMinimumSize() : QSize(0, 0);
  // For a container this recurses: totalMinimumSize reaches the inner layout's minimumSize, which
  // calls least_of for its own controls. A widget without an AlignLayout adds 0 by 0.
  const docking::Size least =
      docking::least_of(align_of(widget), {docked_width(widget), docked_height(widget)},
                        {minimum.width(), minimum.height()}, {inner.width(), inner.height()});
  return {least.width, least.height};
}

int AlignLayout::room_for(const QWidget* widget) {
  const AlignLayout* layout = layout_of(widget->parentWidget());
  if (!layout) return widget->width();
  const docking::Placement placement = layout->placement();
  // Computed afresh from the layout's current rectangle; a widget that is not in an AlignLayout
  // gets its present width instead.
  for (int i = 0; i < layout->items_.size(); ++i) {
    if (layout->items_[i]->widget() == widget) return placement.room[static_cast<std::size_t>(i)];
  }
  return widget->width();
}

QWidget* AlignLayout::docked_before(const QWidget* widget) {
  const AlignLayout* layout = layout_of(widget->parentWidget());
  if (!layout) return nullptr;
  QWidget* before = nullptr;
  for (QLayoutItem* item : layout->items_) {
    QWidget* placed = item->widget();
    // Compared before the alignment is looked at, so a widget is never its own predecessor. With A
    // right, B client and C right, C gives A, while A gives nullptr.
    if (placed == widget) return before;
    if (placed && align_of(placed) == TAlign::alRight) before = placed;
  }
  return nullptr;
}

void AlignLayout::addItem(QLayoutItem* item) {
  items_.append(item);
}

int AlignLayout::count() const {
  return static_cast<int>(items_.size());
}

QLayoutItem* AlignLayout::itemAt(int index) const {
  // value() yields nullptr for an index out of range, as Qt expects when it walks a layout's items
  // until none is left.
  return items_.value(index);
}

QLayoutItem* AlignLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QSize AlignLayout::sizeHint() const {
  return minimumSize();
}

QSize AlignLayout::minimumSize() const {
  const std::vector<docking::Item> docked = items();
  const docking::Size least = docking::least_area(docked);
  return {least.width, least.height};
}

std::vector<docking::Item> AlignLayout::items() const {
  std::vector<docking::Item> docked;
  docked.reserve(static_cast<std::size_t>(items_.size()));
  for (QLayoutItem* item : items_) {
    const QWidget* widget = item->widget();
    if (!widget) {
      // An item without a widget still takes an entry, so that index i means the same item here
      // and in items_.
      docked.push_back({});
      continue;
    }
    const QSize least = least_of(widget);
    docked.push_back({align_of(widget),
                      {docked_width(widget), docked_height(widget)},
                      {least.width(), least.height()}});
  }
  return docked;
}

docking::Placement AlignLayout::placement() const {
  const QRect free = contentsRect();
  return docking::place(items(), {free.left(), free.top(), free.width(), free.height()});
}

void AlignLayout::setGeometry(const QRect& rect) {
  // The base class stores the rectangle that placement() reads back through contentsRect, so this
  // call has to come first; otherwise the controls would be placed in the previous rectangle.
  QLayout::setGeometry(rect);
  const docking::Placement placed = placement();
  for (int i = 0; i < items_.size(); ++i) {
    QWidget* widget = items_[i]->widget();
    // Unaligned controls keep the geometry they have.
    if (!widget || align_of(widget) == TAlign::alNone) continue;
    const docking::Rect& area = placed.rects[static_cast<std::size_t>(i)];
    widget->setGeometry(area.left, area.top, area.width, area.height);
  }
}

}  // namespace platform::qt
