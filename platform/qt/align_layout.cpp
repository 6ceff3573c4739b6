/*
 * Docks child widgets along the edges of their parent. The static setters store alignment and
 * wished size as dynamic properties on the widget itself, so they work before or after it joins a
 * layout, and then invalidate the parent's layout if there is one. On each geometry change
 * setGeometry reads those properties back and cuts strips from one shrinking rectangle.
 */
#include "platform/qt/align_layout.hpp"

#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace platform::qt {
namespace {

constexpr const char* align_property = "corvalin_align";
constexpr const char* width_property = "corvalin_width";
constexpr const char* height_property = "corvalin_height";

// A narrow window squeezes a right-aligned control; widening it again gives the
// control back the width it was given, not the squeezed one.
int docked_width(const QWidget* widget) {
  // Without a stored width the current one serves, so a squeeze then becomes the new wish.
  const QVariant value = widget->property(width_property);
  return value.isValid() ? value.toInt() : widget->width();
}

int docked_height(const QWidget* widget) {
  const QVariant value = widget->property(height_property);
  return value.isValid() ? value.toInt() : widget->height();
}

}  // namespace

AlignLayout::AlignLayout(QWidget* parent) : QLayout(parent) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
}

// Deletes the layout items only; the widgets belong to their parent.
AlignLayout::~AlignLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void AlignLayout::set_align(QWidget* widget, TAlign align) {
  widget->setProperty(align_property, static_cast<int>(align));
  if (QWidget* parent = widget->parentWidget()) {
    if (QLayout* layout = parent->layout()) layout->invalidate();
  }
}

void AlignLayout::set_width(QWidget* widget, int width) {
  widget->setProperty(width_property, width);
  widget->resize(width, widget->height());
  if (QWidget* parent = widget->parentWidget()) {
    if (QLayout* layout = parent->layout()) layout->invalidate();
  }
}

void AlignLayout::set_height(QWidget* widget, int height) {
  widget->setProperty(height_property, height);
  widget->resize(widget->width(), height);
  if (QWidget* parent = widget->parentWidget()) {
    if (QLayout* layout = parent->layout()) layout->invalidate();
  }
}

TAlign AlignLayout::align_of(const QWidget* widget) {
  const QVariant value = widget->property(align_property);
  return value.isValid() ? static_cast<TAlign>(value.toInt()) : TAlign::alNone;
}

void AlignLayout::addItem(QLayoutItem* item) {
  items_.append(item);
}

int AlignLayout::count() const {
  return static_cast<int>(items_.size());
}

QLayoutItem* AlignLayout::itemAt(int index) const {
  // value() gives nullptr for an index out of range, which is how Qt's walks over a layout find
  // the end.
  return items_.value(index);
}

QLayoutItem* AlignLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QSize AlignLayout::sizeHint() const {
  return minimumSize();
}

// Zero lets the window shrink below the docked sizes; setGeometry then squeezes the controls.
QSize AlignLayout::minimumSize() const {
  return {0, 0};
}

void AlignLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  // The order of the four passes decides who gets the room: top, bottom, right, client. Within a
  // pass, items added earlier lie nearer the edge.
  QRect free = contentsRect();
  for (QLayoutItem* item : items_) {
    QWidget* widget = item->widget();
    if (widget && align_of(widget) == TAlign::alTop) {
      // Capped at the height left, so a control that comes too late gets 0 instead of overlapping
      // the others.
      const int height = std::min(docked_height(widget), free.height());
      widget->setGeometry(free.left(), free.top(), free.width(), height);
      free.setTop(free.top() + height);
    }
  }
  for (QLayoutItem* item : items_) {
    QWidget* widget = item->widget();
    if (widget && align_of(widget) == TAlign::alBottom) {
      const int height = std::min(docked_height(widget), free.height());
      // QRect's bottom() is the last row inside, hence the + 1: with rows 0 to 99 free and a
      // height of 20, the control starts at 80 and free then ends at 79.
      widget->setGeometry(free.left(), free.bottom() - height + 1, free.width(), height);
      free.setBottom(free.bottom() - height);
    }
  }
  for (QLayoutItem* item : items_) {
    QWidget* widget = item->widget();
    if (widget && align_of(widget) == TAlign::alRight) {
      const int width = std::min(docked_width(widget), free.width());
      // The same inclusive edge as at the bottom: right() 299 and width 80 give a left of 220, and
      // free then ends at 219.
      widget->setGeometry(free.right() - width + 1, free.top(), width, free.height());
      free.setRight(free.right() - width);
    }
  }
  for (QLayoutItem* item : items_) {
    QWidget* widget = item->widget();
    // Every client control gets the whole remainder, so several would lie on top of each other.
    if (widget && align_of(widget) == TAlign::alClient) widget->setGeometry(free);
  }
}

}  // namespace platform::qt
