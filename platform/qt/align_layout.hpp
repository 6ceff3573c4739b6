// Docking as the VCL does it (platform/common/docking.hpp): controls aligned
// to the top and to the bottom take their height from those edges first,
// controls aligned to the right take their width from the right edge in the
// order they were placed, controls aligned to the client area share what
// remains, unaligned controls keep their geometry. The layout's minimum is
// the least room its controls need, so a form cannot be made smaller.
#pragma once

#include <QLayout>
#include <QList>
#include <vector>

#include "platform/common/docking.hpp"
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
  // The least size the layout gives the control (docking.hpp, least_of); a
  // side below 0 is unset.
  static void set_minimum(QWidget* widget, QSize minimum);
  [[nodiscard]] static TAlign align_of(const QWidget* widget);
  // The least size the control takes in its parent's layout.
  [[nodiscard]] static QSize least_of(const QWidget* widget);
  // The widest a right-aligned control could be in its parent as it is now.
  [[nodiscard]] static int room_for(const QWidget* widget);
  // The right-aligned control placed in the same layout just before this one.
  [[nodiscard]] static QWidget* docked_before(const QWidget* widget);

  void addItem(QLayoutItem* item) override;
  [[nodiscard]] int count() const override;
  [[nodiscard]] QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;

 private:
  [[nodiscard]] std::vector<docking::Item> items() const;
  [[nodiscard]] docking::Placement placement() const;

  QList<QLayoutItem*> items_;
};

}  // namespace platform::qt
