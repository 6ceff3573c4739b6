/*
 * Checks that a call of Click, a mouse press and the space key raise OnClick once apiece, with the
 * button as sender.
 */
#include "platform/button.hpp"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <memory>

#include "platform/qt/control_impl.hpp"

using platform::TButton;

TEST(Button, ClickAndThePressRaiseOnClick) {
  auto button = std::make_unique<TButton>(nullptr, nullptr, "Copy");
  auto& widget = *static_cast<QPushButton*>(&*button->impl().widget);
  int clicks = 0;
  button->OnClick = [&](platform::TObject* sender) {
    EXPECT_EQ(sender, button.get());
    ++clicks;
  };
  widget.resize(75, 24);
  // Sized and shown first, because the simulated mouse click aims at the widget's centre.
  widget.show();
  EXPECT_EQ(widget.text(), "Copy");
  button->Click();
  QTest::mouseClick(&widget, Qt::LeftButton);
  QTest::keyClick(&widget, Qt::Key_Space);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(widget.focusPolicy(), Qt::StrongFocus);
}
