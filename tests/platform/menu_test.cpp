/*
 * Builds a small menu bar on a form and checks that the platform's menu items and the Qt actions
 * behind them stay in step. A shared fixture makes the form, the bar and five items afresh for
 * each test and routes failures of click handlers into its own fields. The tests act either
 * through an item's setters and Click or by triggering its QAction, then compare what both sides
 * report.
 */
#include "platform/menu.hpp"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/application.hpp"
#include "platform/form.hpp"
#include "platform/qt/menu_impl.hpp"

using platform::TMenuItem;

namespace {

class Menu : public testing::Test {
 protected:
  Menu() {
    menu = new platform::TMainMenu(form.get());
    // A null parent leaves an item loose until Add puts it on the bar. The two items built with
    // options as parent need no Add.
    file = new TMenuItem(form.get(), nullptr, "&File");
    options = new TMenuItem(form.get(), nullptr, "&Options");
    exit = new TMenuItem(form.get(), nullptr, "E&xit");
    sort = new TMenuItem(form.get(), options, "&Sort List");
    amp = new TMenuItem(form.get(), options, "Copy && Paste");
    menu->Add(file);
    menu->Add(options);
    menu->Add(exit);
    form->SetMenu(menu);
    // The handler captures this and outlives no fixture: the destructor has to clear it, or a
    // later failure would write into a destroyed object.
    platform::Application().OnException = [this](platform::TObject* sender,
                                                 const std::exception& e) {
      reported = e.what();
      reported_sender = sender;
    };
  }
  ~Menu() override { platform::Application().OnException = nullptr; }

  // Declared first, so the form exists before the constructor body uses it and is destroyed after
  // the other members.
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
  EXPECT_EQ(bar[0]->text(), "&File");
  EXPECT_EQ(bar[1]->text(), "&Options");
  EXPECT_EQ(bar[2]->text(), "E&xit");
  EXPECT_EQ(bar[0]->menu(), nullptr) << "an entry without items opens nothing";
  EXPECT_EQ(bar[2]->menu(), nullptr) << "Exit is a command on the bar itself";
  ASSERT_NE(bar[1]->menu(), nullptr);
  EXPECT_EQ(bar[1]->menu()->actions().size(), 2);
}

// Qt reads the marks as the platform's captions write them; the caption
// itself comes back as set.
TEST_F(Menu, CaptionsMarkTheirAccessKeysWithAnAmpersand) {
  const struct {
    TMenuItem* item;
    const char* text;
    QKeySequence keys;
  } cases[] = {
      {file, "&File", QKeySequence(Qt::ALT | Qt::Key_F)},
      {exit, "E&xit", QKeySequence(Qt::ALT | Qt::Key_X)},
      {sort, "&Sort List", QKeySequence(Qt::ALT | Qt::Key_S)},
      {amp, "Copy && Paste", QKeySequence()},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(row.item->Caption(), row.text);
    EXPECT_EQ(row.item->impl().action->text(), row.text);
    // The mnemonic is the Alt key Qt derives from the text. In "Copy && Paste" the doubled mark
    // stands for a plain ampersand, so the sequence is empty.
    EXPECT_EQ(QKeySequence::mnemonic(row.item->impl().action->text()), row.keys);
  }
}

TEST_F(Menu, ShortcutsAreSpelledOneWayAndTheSecondaryOnesRunTheItemToo) {
  sort->SetShortCut("ctrl+shift+v");
  EXPECT_EQ(sort->ShortCut(), "Ctrl+Shift+V");
  sort->SetSecondaryShortCuts({"Ctrl+V", "f1"});
  EXPECT_EQ(sort->SecondaryShortCuts(), (std::vector<std::string>{"Ctrl+V", "F1"}));
  EXPECT_EQ(sort->impl().action->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
                                 QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::Key_F1)}));
  EXPECT_THROW(sort->SetShortCut("Ctrl+Enter"), std::invalid_argument);
  // One unreadable entry refuses the whole list, including the readable "Ctrl+V" before it.
  EXPECT_THROW(sort->SetSecondaryShortCuts({"Ctrl+V", "Hyper+V"}), std::invalid_argument);
  EXPECT_EQ(sort->ShortCut(), "Ctrl+Shift+V") << "a refused text keeps the keys";
  sort->SetShortCut("");
  EXPECT_EQ(sort->impl().action->shortcut(), QKeySequence());
  // The cleared main shortcut keeps its place at the front as an empty sequence, so the count is 1
  // + 2.
  EXPECT_EQ(sort->impl().action->shortcuts().size(), 3) << "the secondary keys stay";
  EXPECT_EQ(platform::QuitShortCut(), "Ctrl+Q");
}

TEST_F(Menu, ChoosingAnItemRunsItsHandlerAndLeavesTheMarkToIt) {
  int runs = 0;
  sort->SetChecked(false);
  sort->OnClick = [&](platform::TObject* sender) {
    EXPECT_EQ(sender, sort);
    ++runs;
    // The handler alone flips the mark. A second flip by Qt, which toggles checkable actions when
    // triggered, would end at false again.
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
  sort->impl().action->trigger();  // no handler
  EXPECT_TRUE(sort->Checked());
  EXPECT_TRUE(sort->impl().action->isChecked());
}

TEST_F(Menu, HandlerFailureGoesToTheApplication) {
  exit->OnClick = [](platform::TObject*) { throw platform::Exception("Cannot open clipboard"); };
  exit->impl().action->trigger();
  EXPECT_EQ(reported, "Cannot open clipboard");
  EXPECT_EQ(reported_sender, exit);
  // Cleared so that the next check proves Click reports by itself and does not see the text left
  // by the trigger.
  reported.clear();
  exit->Click();
  EXPECT_EQ(reported, "Cannot open clipboard");
}

TEST_F(Menu, ItemsGoBeforeTheFormWithoutTrouble) {
  delete sort;
  // The entry goes while amp is still under it. The fixture then destroys the form with sort and
  // options already gone.
  delete options;
  EXPECT_EQ(menu->impl().bar->actions().size(), 2);
}
