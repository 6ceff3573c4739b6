#include "platform/edit.hpp"

#include "core/utf16.hpp"

#include "platform/win32/native.hpp"

namespace platform {
namespace {

struct EditImpl : TWinControl::Impl {
  bool takes_focus() const override { return true; }
  void command(WORD code) override {
    if (code != EN_CHANGE) return;
    auto* edit = static_cast<TEdit*>(object);
    Application().Dispatch(edit, [edit] {
      if (edit->OnChange) edit->OnChange(edit);
    });
  }
};

}  // namespace

TEdit::TEdit(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<EditImpl>()) {
  impl().attach(this, parent);
  impl().colour = TColor::clWindow;
  impl().create_window(WS_EX_CLIENTEDGE, "EDIT",
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL);
}

std::string TEdit::Text() const {
  return win32::window_text(impl().hwnd);
}

void TEdit::SetText(const std::string& text) {
  // The edit control sends EN_CHANGE for a text set this way too.
  ::SetWindowTextW(impl().hwnd, corvalin::to_wide(text).c_str());
}

}  // namespace platform
