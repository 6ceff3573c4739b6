/*
 * Puts a window procedure of its own in front of a control's window to catch file drops.
 * SetDropControl hooks the window and then registers it for drops, and undoes both before it moves
 * on. WndProc sends a drop to CollectDrop, which fills the file list and fires OnDrop. DropWindow
 * and the two procedure pointers are set by HookWindow, so it must run before accepting is turned
 * on.
 */
#include "ui/FileDrop.hpp"

#include <cstring>

#include "platform/shell_drop.hpp"
#include "platform/window_proc.hpp"

using namespace platform;

namespace {

// Most paths fit; a longer one gets a buffer of exactly its size.
constexpr UINT first_name_buffer_size = 128;

}  // namespace

TFileDrop::TFileDrop(TComponent* owner)
    : TComponent(owner), files_(std::make_unique<std::vector<std::string>>()) {}

TFileDrop::~TFileDrop() {
  UnhookWindow();
  SetEnableDrop(false);
  files_.reset();
}

void TFileDrop::SetEnableDrop(bool value) {
  if (!drop_control_) return;
  enable_drop_ = value;
  DragAcceptFiles(DropWindow, value ? TRUE : FALSE);
}

void TFileDrop::SetDropControl(TWinControl* control) {
  if (control == drop_control_) return;
  if (drop_control_) {
    // Writing none, or moving to another control: the former window gets its
    // procedure back and stops accepting while it is still the drop control.
    UnhookWindow();
    SetEnableDrop(false);
    drop_control_ = nullptr;
  }
  if (!control) return;
  drop_control_ = control;
  HookWindow();
  SetEnableDrop(true);
}

void TFileDrop::HookWindow() {
  DropWindow = drop_control_->Handle();
  NewWndProc = MakeObjectInstance([this](TMessage& message) { WndProc(message); });
  // The former procedure is saved before the new one goes in, since WndProc passes messages on to
  // it from then on.
  PrevWndProc = reinterpret_cast<WNDPROC>(GetWindowLongA(DropWindow, window_proc_index));
  SetWindowLongA(DropWindow, window_proc_index, reinterpret_cast<LONG_PTR>(NewWndProc));
  hooked_ = true;
}

// The window gets its procedure back before the instance is freed, or the next message would call
// freed code. The flag makes a second call harmless, as when the destructor follows
// SetDropControl(nullptr).
void TFileDrop::UnhookWindow() {
  if (!hooked_) return;
  SetWindowLongA(DropWindow, window_proc_index, reinterpret_cast<LONG_PTR>(PrevWndProc));
  FreeObjectInstance(NewWndProc);
  NewWndProc = nullptr;
  hooked_ = false;
}

void TFileDrop::WndProc(TMessage& message) {
  // EnableDrop is not looked at: it acts only through the registration.
  if (message.Msg == WM_DROPFILES) {
    CollectDrop(reinterpret_cast<HDROP>(message.WParam));
    return;
  }
  message.Result =
      CallWindowProcA(PrevWndProc, DropWindow, message.Msg, message.WParam, message.LParam);
}

void TFileDrop::DropFiles(const std::vector<std::string>& paths) {
  *files_ = paths;
  file_count_ = static_cast<int>(paths.size());
  if (OnDrop) OnDrop(this);
}

void TFileDrop::CollectDrop(HDROP drop) {
  {
    UINT size = first_name_buffer_size;
    auto name = std::make_unique<char[]>(size);
    files_->clear();
    file_count_ = static_cast<int>(DragQueryFileA(drop, drop_query_count, nullptr, 0));
    for (int index = 0; index < file_count_; ++index) {
      const auto i = static_cast<UINT>(index);
      // The length query leaves out the closing null, hence the 1. A path of 127 bytes needs 128
      // and fits the first buffer; one of 128 needs 129, and the larger buffer then serves the
      // paths after it.
      const UINT needed = DragQueryFileA(drop, i, nullptr, 0) + 1;
      if (needed > size) {
        name.reset();
        name = std::make_unique<char[]>(needed);
        size = needed;
      }
      DragQueryFileA(drop, i, name.get(), size);
      files_->emplace_back(name.get(), std::strlen(name.get()));
    }
  }
  // The paths are copied by now, so the handle is released before OnDrop; a handler that throws
  // cannot leave it open.
  DragFinish(drop);
  if (OnDrop) OnDrop(this);
}
