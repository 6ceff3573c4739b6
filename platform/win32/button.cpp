/*
 * Wraps the system's push button: the parent hands its WM_COMMAND to command, which runs OnClick
 * through the application's Dispatch.
 */
#include "platform/button.hpp"

#include "platform/win32/native.hpp"

namespace platform {
namespace {

struct ButtonImpl : TWinControl::Impl {
  bool takes_focus() const override { return true; }
  void command(WORD code) override {
    if (code != BN_CLICKED) return;
    auto* button = static_cast<TButton*>(object);
    Application().Dispatch(button, [button] {
      if (button->OnClick) button->OnClick(button);
    });
  }
};

}  // namespace

TButton::TButton(TComponent* owner, TWinControl* parent, const std::string& caption)
    : TWinControl(owner, std::make_unique<ButtonImpl>()) {
  // Must come before create_window, which takes the parent window from it.
  impl().attach(this, parent);
  impl().create_window(0, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                       caption.c_str());
}

void TButton::Click() {
  // A disabled button cannot be pressed.
  if (!Enabled()) return;
  // Joins the path of a user's click, without a window message.
  impl().command(BN_CLICKED);
}

}  // namespace platform
