#include "platform/check_box.hpp"

#include "core/utf16.hpp"

#include "platform/win32/native.hpp"

#include <commctrl.h>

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

// The box and its caption as the system lays them out; measured by hand where
// the control cannot tell (before version 6 of the common controls).
int caption_width(::HWND box, const std::string& caption) {
  SIZE ideal{};
  if (::SendMessageW(box, BCM_GETIDEALSIZE, 0, reinterpret_cast<::LPARAM>(&ideal)) &&
      ideal.cx > 0) {
    return ideal.cx;
  }
  const HDC dc = ::GetDC(box);
  const HGDIOBJ before = ::SelectObject(dc, win32::ui_font());
  SIZE text{};
  const std::wstring wide = corvalin::to_wide(caption);
  ::GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), &text);
  ::SelectObject(dc, before);
  ::ReleaseDC(box, dc);
  return ::GetSystemMetrics(SM_CXMENUCHECK) + 2 * ::GetSystemMetrics(SM_CXEDGE) + text.cx;
}

}  // namespace

TCheckBox::TCheckBox(TComponent* owner, TWinControl* parent, const std::string& caption)
    : TWinControl(owner, std::make_unique<CheckBoxImpl>()) {
  impl().attach(this, parent);
  impl().colour = TColor::clBtnFace;
  impl().create_window(0, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                       caption.c_str());
  SetMinSize(win32::unscale_up(caption_width(impl().hwnd, caption)), -1);
}

bool TCheckBox::Checked() const {
  return ::SendMessageW(impl().hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool on) {
  ::SendMessageW(impl().hwnd, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::Click() {
  SetChecked(!Checked());
  impl().command(BN_CLICKED);
}

}  // namespace platform
