#include "platform/form.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <algorithm>

#include "platform/menu.hpp"
#include "platform/qt/align_layout.hpp"
#include "platform/qt/application_impl.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/display_text.hpp"
#include "platform/qt/menu_impl.hpp"

namespace platform {
namespace {

// What a window of the designed look had around its client area: 4 pixels of
// frame each side, and caption bar plus menu bar 46 high. Qt's window is the
// client area with its own menu bar; the window manager adds its frame.
constexpr int design_frame_width = 8;
constexpr int design_frame_height = 54;

// The width the menu bar needs for every entry on its one line: where it has
// less, Qt hides the entries that do not fit behind an extension button.
int one_line_width(const QMenuBar& bar) {
  int right = 0;
  for (QAction* action : bar.actions()) {
    if (action->isVisible()) right = std::max(right, bar.actionGeometry(action).right() + 1);
  }
  if (right == 0) return 0;
  const QStyle* style = bar.style();
  return right + style->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, &bar) +
         style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, &bar) +
         style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, &bar);
}

// The client area. The window's minimum follows from it: it needs what its
// controls need (its layout), the least client area set for the form, and the
// menu bar's entries on one line.
class ClientArea : public QWidget {
 public:
  using QWidget::QWidget;

  [[nodiscard]] QSize minimumSizeHint() const override {
    QSize least = QWidget::minimumSizeHint().expandedTo(QSize(0, 0));
    least = least.expandedTo(platform::qt::AlignLayout::least_of(window()));
    if (const auto* main = qobject_cast<const QMainWindow*>(parentWidget())) {
      if (const auto* bar = qobject_cast<const QMenuBar*>(main->menuWidget())) {
        least.setWidth(std::max(least.width(), one_line_width(*bar)));
      }
    }
    return least;
  }
};

class FormWindow : public QMainWindow {
 public:
  explicit FormWindow(TForm* form) : form_(form) {
    auto* central = new ClientArea(this);
    setCentralWidget(central);
  }

  std::string caption;  // the bytes as set; the title shows them as display_text.hpp says
  bool center_on_first_show = false;
  QSize outer_size;  // 96-dpi pixels; empty when never set

  void apply_outer_size() {
    if (outer_size.isEmpty()) return;
    const int menu_height = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    QSize size(platform::qt::scaled(outer_size.width() - design_frame_width, this),
               platform::qt::scaled(outer_size.height() - design_frame_height, this) + menu_height);
    // The window manager's frame, once it has put one round the window.
    const QSize frame = frameGeometry().size() - geometry().size();
    if (const QScreen* desktop = screen_of_window()) {
      size = size.boundedTo(desktop->availableGeometry().size() - frame);
    }
    resize(size);
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::WindowActivate) activated();
    return QMainWindow::event(event);
  }

  // The menu bar's entries change its one-line width, and so the window's minimum.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ActionAdded:
      case QEvent::ActionChanged:
      case QEvent::ActionRemoved:
      case QEvent::FontChange:
      case QEvent::StyleChange:
        if (watched == menuWidget()) centralWidget()->updateGeometry();
        break;
      default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
  }

  void showEvent(QShowEvent* event) override {
    if (!shown_) {
      shown_ = true;
      apply_outer_size();
      if (center_on_first_show) center();
    }
    QMainWindow::showEvent(event);
  }

  void closeEvent(QCloseEvent* event) override {
    event->accept();
    if (Application().MainForm() == form_) Application().Terminate();
  }

 private:
  void activated() {
    // Coming back from another program finds this form still recorded, and
    // a message box is no form: neither raises the event.
    auto& app = Application().impl();
    if (app.active_form == form_) return;
    app.active_form = form_;
    Application().Dispatch(form_, [this] {
      if (form_->OnActivate) form_->OnActivate(form_);
    });
  }

  [[nodiscard]] const QScreen* screen_of_window() const {
    return screen() ? screen() : QGuiApplication::primaryScreen();
  }

  // Within the work area, its top left corner in view where it is larger.
  void center() {
    const QScreen* desktop = screen_of_window();
    if (!desktop) return;
    const QRect work = desktop->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(work.center());
    move(std::max(frame.left(), work.left()), std::max(frame.top(), work.top()));
  }

  TForm* form_;
  bool shown_ = false;
};

FormWindow& window_of(const TForm& form) {
  return *static_cast<FormWindow*>(form.impl().widget.data());
}

std::unique_ptr<TWinControl::Impl> form_impl(TForm* form) {
  auto* window = new FormWindow(form);
  // A form's font is the desktop's at 8 points, the size the windows were laid
  // out for (13-pixel list rows); its controls inherit it.
  QFont font = QApplication::font();
  font.setPointSize(8);
  // The panes hold one-byte characters only; skipping the shaping engine
  // makes laying out a settings text of megabytes several times faster.
  font.setStyleStrategy(QFont::PreferNoShaping);
  window->setFont(font);
  return std::make_unique<TWinControl::Impl>(window, window->centralWidget());
}

}  // namespace

TForm::TForm() : TWinControl(&Application(), form_impl(this)) {
  auto& app = Application().impl();
  if (!app.main_form) app.main_form = this;
}

TForm::~TForm() {
  // The components go while the form is still a form (TWinControl would
  // destroy them too, but after this body).
  DestroyComponents();
  auto& app = Application().impl();
  if (app.main_form == this) app.main_form = nullptr;
  if (app.active_form == this) app.active_form = nullptr;
}

std::string TForm::Caption() const {
  return window_of(*this).caption;
}

void TForm::SetCaption(const std::string& caption) {
  FormWindow& window = window_of(*this);
  if (caption == window.caption) return;
  window.caption = caption;
  // Qt reads "[*]" in a title as the modified-document mark and drops it;
  // doubled it shows as written.
  QString title = qt::to_display(caption);
  title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  window.setWindowTitle(title);
}

void TForm::SetOuterSize(int width, int height) {
  FormWindow& window = window_of(*this);
  window.outer_size = QSize(width, height);
  window.apply_outer_size();
}

void TForm::SetPositionDesktopCenter() {
  window_of(*this).center_on_first_show = true;
}

void TForm::SetMenu(TMainMenu* menu) {
  FormWindow& window = window_of(*this);
  QMenuBar* bar = menu ? menu->impl().bar.data() : nullptr;
  window.setMenuBar(bar);
  if (bar) bar->installEventFilter(&window);
  window.centralWidget()->updateGeometry();
  // F10 opens the first drop-down, as desktop programs on Linux do; the
  // arrow keys go on from there to the other entries.
  auto* f10 = window.findChild<QShortcut*>(QStringLiteral("corvalin_menu_key"));
  if (!f10) {
    f10 = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    f10->setObjectName(QStringLiteral("corvalin_menu_key"));
    f10->setContext(Qt::WindowShortcut);
    QObject::connect(f10, &QShortcut::activated, &window, [&window] {
      QMenuBar* bar = qobject_cast<QMenuBar*>(window.menuWidget());
      if (bar && !bar->actions().isEmpty()) bar->setActiveAction(bar->actions().first());
    });
  }
  f10->setEnabled(menu != nullptr);
}

void TForm::SetCloseOnEscape(bool on) {
  FormWindow& window = window_of(*this);
  auto* shortcut = window.findChild<QShortcut*>(QStringLiteral("corvalin_escape"));
  if (!shortcut && on) {
    shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    shortcut->setObjectName(QStringLiteral("corvalin_escape"));
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &window, [this] { Close(); });
  }
  if (shortcut) shortcut->setEnabled(on);
}

void TForm::Show() {
  FormWindow& window = window_of(*this);
  window.show();
  window.raise();
  window.activateWindow();
}

void TForm::BringToFront() {
  FormWindow& window = window_of(*this);
  if (window.isMinimized()) window.showNormal();
  Show();
}

void TForm::Close() {
  window_of(*this).close();
}

}  // namespace platform
