#include "platform/check_box.hpp"

#include "platform/win32/native.hpp"

namespace platform {
namespace {

struct CheckBoxImpl : TWinControl::Impl {
  bool takes_focus() const override { return true; }
  // BN_CLICKED comes from the user's click and Space (and from Click), never
  // from BM_SETCHECK; the system has already turned the mark round.
  void command(WORD code) override {
    if (code != BN_CLICKED) return;
    auto* box = static_cast<TCheckBox*>(object);
    Application().Dispatch(box, [box] {
      if (box->OnClick) box->OnClick(box);
    });
  }
};

}  // namespace

TCheckBox::TCheckBox(TComponent* owner, TWinControl* parent, const std::string& caption)
    : TWinControl(owner, std::make_unique<CheckBoxImpl>()) {
  impl().attach(this, parent);
  impl().colour = TColor::clBtnFace;
  impl().create_window(0, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                       caption.c_str());
}

bool TCheckBox::Checked() const {
  return ::SendMessageA(impl().hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool on) {
  ::SendMessageA(impl().hwnd, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::Click() {
  SetChecked(!Checked());
  impl().command(BN_CLICKED);
}

}  // namespace platform
