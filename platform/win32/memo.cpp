#include "platform/memo.hpp"

#include "platform/win32/native.hpp"

namespace platform {
namespace {

struct MemoImpl : TWinControl::Impl {
  bool takes_focus() const override { return true; }

  // A multi-line edit control fixes its wrapping when it is created, so a
  // change of the settings creates the window again with the same text and
  // selection.
  void create();
  void recreate();

  bool word_wrap = true;
  bool vertical_scroll_bar = false;
};

MemoImpl& impl_of(const TMemo& memo) {
  return static_cast<MemoImpl&>(memo.impl());
}

void MemoImpl::create() {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL |
                ES_WANTRETURN;
  if (!word_wrap) style |= ES_AUTOHSCROLL;
  if (vertical_scroll_bar) style |= WS_VSCROLL;
  create_window(WS_EX_CLIENTEDGE, "EDIT", style);
  // No limit beyond the system's own (the default is 30000 characters).
  ::SendMessageA(hwnd, EM_SETLIMITTEXT, 0, 0);
}

void MemoImpl::recreate() {
  const int length = ::GetWindowTextLengthA(hwnd);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextA(hwnd, text.data(), length + 1)));
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageA(hwnd, EM_GETSEL, reinterpret_cast<::WPARAM>(&start),
                 reinterpret_cast<::LPARAM>(&end));
  const bool had_focus = ::GetFocus() == hwnd;
  destroy_window();
  create();
  ::SetWindowTextA(hwnd, text.c_str());
  ::SendMessageA(hwnd, EM_SETSEL, start, static_cast<::LPARAM>(end));
  if (had_focus) ::SetFocus(hwnd);
}

}  // namespace

TMemo::TMemo(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<MemoImpl>()) {
  impl().attach(this, parent);
  impl_of(*this).create();
}

void TMemo::Clear() {
  SetText("");
}

std::string TMemo::Text() const {
  const ::HWND window = impl().hwnd;
  std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void TMemo::SetText(const std::string& text) {
  ::SetWindowTextA(impl().hwnd, text.c_str());
  ::SendMessageA(impl().hwnd, EM_SETSEL, 0, 0);
}

void TMemo::SelectAll() {
  ::SendMessageA(impl().hwnd, EM_SETSEL, 0, -1);
}

void TMemo::CopyToClipboard() {
  ::SendMessageA(impl().hwnd, WM_COPY, 0, 0);
}

int TMemo::SelStart() const {
  DWORD start = 0;
  ::SendMessageA(impl().hwnd, EM_GETSEL, reinterpret_cast<::WPARAM>(&start), 0);
  return static_cast<int>(start);
}

void TMemo::SetSelStart(int offset) {
  ::SendMessageA(impl().hwnd, EM_SETSEL, static_cast<::WPARAM>(offset), offset);
}

void TMemo::SetSelLength(int count) {
  const int start = SelStart();
  ::SendMessageA(impl().hwnd, EM_SETSEL, static_cast<::WPARAM>(start), start + count);
  ::SendMessageA(impl().hwnd, EM_SCROLLCARET, 0, 0);
}

int TMemo::SelLength() const {
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageA(impl().hwnd, EM_GETSEL, reinterpret_cast<::WPARAM>(&start),
                 reinterpret_cast<::LPARAM>(&end));
  return static_cast<int>(end - start);
}

void TMemo::SetRedraw(bool on) {
  ::SendMessageA(impl().hwnd, WM_SETREDRAW, on, 0);
  if (on) ::RedrawWindow(impl().hwnd, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
}

void TMemo::SetWordWrap(bool on) {
  MemoImpl& memo = impl_of(*this);
  if (memo.word_wrap == on) return;
  memo.word_wrap = on;
  memo.recreate();
}

// The system's edit control shows a cue banner on a single-line control only.
void TMemo::SetPlaceholder(const std::string&) {}

void TMemo::SetVerticalScrollBarOnly() {
  MemoImpl& memo = impl_of(*this);
  if (memo.vertical_scroll_bar) return;
  memo.vertical_scroll_bar = true;
  memo.recreate();
}

}  // namespace platform
