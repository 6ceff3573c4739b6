#include "platform/qt/menu_impl.hpp"

#include "platform/form.hpp"
#include "platform/qt/display_text.hpp"

namespace platform {
namespace {

// Qt reads the '&' marks of menu.hpp as they stand.
QString menu_text(const std::string& caption) {
  return qt::to_display(caption);
}

}  // namespace

// By the system, not by QKeySequence::Quit, whose keys follow the platform
// theme's key scheme: none under a theme of the Windows scheme (Qt's
// default, the offscreen platform's) even on Linux.
std::string QuitShortCut() {
#ifdef Q_OS_WIN
  return "";
#else
  return "Ctrl+Q";
#endif
}

TMenuItem::TMenuItem(TComponent* owner, TMenuItem* parent, const std::string& caption)
    : TComponent(owner), impl_(std::make_unique<Impl>()), caption_(caption) {
  auto* action = new QAction(menu_text(caption));
  impl_->action = action;
  QObject::connect(action, &QAction::triggered, [this] {
    // Qt flips a checkable action's mark on its own; the mark here is the
    // program's to set, from the handler.
    impl_->action->setChecked(checked_);
    Click();
  });
  if (parent) {
    Impl& above = parent->impl();
    if (!above.menu) {
      above.menu = new QMenu;
      above.action->setMenu(above.menu.data());
    }
    above.menu->addAction(action);
  }
}

TMenuItem::~TMenuItem() {
  delete impl_->action.data();
  delete impl_->menu.data();
}

void TMenuItem::ShowChecked() {
  impl_->action->setCheckable(true);
  impl_->action->setChecked(checked_);
}

// The first is the one the menu shows, empty when only secondary keys are set.
void TMenuItem::ShowShortCut() {
  QList<QKeySequence> keys{QKeySequence(QString::fromLatin1(shortcut_))};
  for (const std::string& more : secondary_shortcuts_) {
    keys.append(QKeySequence(QString::fromLatin1(more)));
  }
  impl_->action->setShortcuts(keys);
}

TMainMenu::TMainMenu(TForm* owner) : TComponent(owner), impl_(std::make_unique<Impl>()) {
  impl_->bar = new QMenuBar;
}

TMainMenu::~TMainMenu() {
  delete impl_->bar.data();
}

void TMainMenu::Add(TMenuItem* item) {
  // addAction takes no ownership: the item still deletes its own action.
  impl_->bar->addAction(item->impl().action);
}

}  // namespace platform
