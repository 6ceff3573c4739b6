/*
 * Builds a small main menu on a form and checks it against the Qt menu bar and actions behind it.
 * Entries without a parent item reach the bar through Add, while items that name a parent appear
 * under it. Choosing an item, by Qt's trigger or by Click, runs OnClick, and what the handler
 * throws ends up in the application's OnException, which the fixture records together with the
 * sender.
 */
#include "platform/menu.hpp"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <memory>
#include <string>

#include "platform/application.hpp"
#include "platform/form.hpp"
#include "platform/qt/menu_impl.hpp"

using platform::TMenuItem;

namespace {

// The form is made by its default initialiser, before the constructor body uses it as owner of the
// menu and its items. The raw pointers are for access; the fixture itself deletes none of them.
class Menu : public testing::Test {
 protected:
  Menu() {
    menu = new platform::TMainMenu(form.get());
    file = new TMenuItem(form.get(), nullptr, "File");
    options = new TMenuItem(form.get(), nullptr, "Options");
    exit = new TMenuItem(form.get(), nullptr, "Exit");
    sort = new TMenuItem(form.get(), options, "Sort List");
    amp = new TMenuItem(form.get(), options, "Copy & Paste");
    menu->Add(file);
    menu->Add(options);
    menu->Add(exit);
    form->SetMenu(menu);
    platform::Application().OnException = [this](platform::TObject* sender,
                                                 const std::exception& e) {
      reported = e.what();
      reported_sender = sender;
    };
  }
  // The handler captures this fixture, and the application object is shared between tests, so it
  // is taken off before the members it writes to are destroyed.
  ~Menu() override { platform::Application().OnException = nullptr; }

  std::unique_ptr<platform::TForm> form = std::make_unique<platform::TForm>();
  platform::TMainMenu* menu;
  TMenuItem* file;
  TMenuItem* options;
  TMenuItem* exit;
  TMenuItem* sort;
  TMenuItem* amp;
  std::string reported;
  platform::TObject* reported_sender = nullptr;
};

}  // namespace

TEST_F(Menu, BarHoldsEntriesInOrderWithItemsUnderTheirEntry) {
  const QList<QAction*> bar = menu->impl().bar->actions();
  ASSERT_EQ(bar.size(), 3);
  EXPECT_EQ(bar[0]->text(), "File");
  EXPECT_EQ(bar[1]->text(), "Options");
  EXPECT_EQ(bar[2]->text(), "Exit");
  EXPECT_EQ(bar[0]->menu(), nullptr) << "an entry without items opens nothing";
  EXPECT_EQ(bar[2]->menu(), nullptr) << "Exit is a command on the bar itself";
  ASSERT_NE(bar[1]->menu(), nullptr);
  EXPECT_EQ(bar[1]->menu()->actions().size(), 2);
}

TEST_F(Menu, CaptionsCarryNoAccessKeys) {
  // Qt underlines the letter after a single & as an access key and shows && as one plain &. The
  // doubling stays on the Qt side; Caption returns the text as given.
  EXPECT_EQ(amp->impl().action->text(), "Copy && Paste");
  EXPECT_EQ(amp->Caption(), "Copy & Paste");
}

TEST_F(Menu, ChoosingAnItemRunsItsHandlerAndLeavesTheMarkToIt) {
  int runs = 0;
  sort->SetChecked(false);
  sort->OnClick = [&](platform::TObject* sender) {
    EXPECT_EQ(sender, sort);
    ++runs;
    // The handler owns the mark. A checkable QAction also flips itself when triggered; if that
    // flip stood, this line would undo it and the item would end unchecked.
    sort->SetChecked(!sort->Checked());
  };
  sort->impl().action->trigger();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(sort->Checked());
  EXPECT_TRUE(sort->impl().action->isChecked());
  sort->Click();
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(sort->Checked());
  EXPECT_FALSE(sort->impl().action->isChecked());
}

TEST_F(Menu, AHandlerWithoutMarkDoesNotToggleIt) {
  sort->SetChecked(true);
  // Without a handler nothing may change the mark, so Qt's own flip must not show in the item or
  // in the action.
  sort->impl().action->trigger();  // no handler
  EXPECT_TRUE(sort->Checked());
  EXPECT_TRUE(sort->impl().action->isChecked());
}

TEST_F(Menu, HandlerFailureGoesToTheApplication) {
  exit->OnClick = [](platform::TObject*) { throw platform::Exception("Cannot open clipboard"); };
  exit->impl().action->trigger();
  EXPECT_EQ(reported, "Cannot open clipboard");
  EXPECT_EQ(reported_sender, exit);
  // Emptied so that the second check can pass through Click alone and not on the text left by
  // trigger.
  reported.clear();
  exit->Click();
  EXPECT_EQ(reported, "Cannot open clipboard");
}

TEST_F(Menu, ItemsGoBeforeTheFormWithoutTrouble) {
  // The child goes first, then its parent entry, whose deletion must also take it off the bar:
  // three entries become two. The form is destroyed later and must cope with both being gone.
  delete sort;
  delete options;
  EXPECT_EQ(menu->impl().bar->actions().size(), 2);
}
