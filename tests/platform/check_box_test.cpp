/*
 * Checks that a program's SetChecked changes the mark without raising OnClick, while Click, the
 * mouse and the space key toggle it and raise the event. An exception thrown in OnClick must end
 * up in the application's hook.
 */
#include "platform/check_box.hpp"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>
#include <memory>

#include "platform/application.hpp"
#include "platform/qt/control_impl.hpp"

using platform::TCheckBox;

TEST(CheckBox, ProgramSetsMarkSilentlyUserClicksRaiseOnClick) {
  auto box = std::make_unique<TCheckBox>(nullptr, nullptr, "Only differences");
  auto& widget = *static_cast<QCheckBox*>(&*box->impl().widget);
  int clicks = 0;
  box->OnClick = [&](platform::TObject* sender) {
    EXPECT_EQ(sender, box.get());
    ++clicks;
  };
  widget.resize(150, 20);
  widget.show();
  EXPECT_EQ(widget.text(), "Only differences");
  EXPECT_FALSE(box->Checked());
  box->SetChecked(true);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(clicks, 0);

  box->Click();
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(clicks, 1);
  // Aims at the mark near the left edge, since a check box reacts to its mark and label and not to
  // its whole width.
  QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(8, 10));
  EXPECT_TRUE(box->Checked());
  QTest::keyClick(&widget, Qt::Key_Space);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(widget.focusPolicy(), Qt::StrongFocus);
}

TEST(CheckBox, AnExceptionFromOnClickGoesToTheApplication) {
  auto box = std::make_unique<TCheckBox>(nullptr, nullptr, "x");
  std::string reported;
  platform::Application().OnException = [&](platform::TObject*, const std::exception& error) {
    reported = error.what();
  };
  box->OnClick = [](platform::TObject*) { throw std::runtime_error("Cannot open clipboard"); };
  box->Click();
  // Cleared because the hook refers to a local string and the application object lives on.
  platform::Application().OnException = nullptr;
  EXPECT_EQ(reported, "Cannot open clipboard");
}
