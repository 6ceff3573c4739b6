// Docking as the VCL does it: controls aligned to the top and to the bottom
// take their height from those edges first, controls aligned to the right take their width
// from the right edge in the order they were placed, controls aligned to the
// client area share what remains, unaligned controls keep their geometry.
#pragma once

#include <QLayout>
#include <QList>

#include "platform/control.hpp"

namespace platform::qt {

class AlignLayout : public QLayout {
 public:
  explicit AlignLayout(QWidget* parent);
  ~AlignLayout() override;

  static void set_align(QWidget* widget, TAlign align);
  // The width a right-aligned control takes whenever there is room for it.
  static void set_width(QWidget* widget, int width);
  // The height a top- or bottom-aligned control takes whenever there is room for it.
  static void set_height(QWidget* widget, int height);
  [[nodiscard]] static TAlign align_of(const QWidget* widget);

  void addItem(QLayoutItem* item) override;
  [[nodiscard]] int count() const override;
  [[nodiscard]] QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;

 private:
  QList<QLayoutItem*> items_;
};

}  // namespace platform::qt
