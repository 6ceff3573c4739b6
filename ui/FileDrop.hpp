// TFileDrop: makes one windowed control accept files dropped from the file
// manager. It takes over the window procedure of the control's window,
// answers WM_DROPFILES by collecting the paths into Files and their number
// into FileCount, then fires OnDrop; every other message goes on to the
// window's former procedure unchanged.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/control.hpp"
#include "platform/object.hpp"
#include "platform/win_types.hpp"

class TFileDrop : public platform::TComponent {
 public:
  // Files empty, FileCount 0, EnableDrop False, no DropControl, no OnDrop.
  explicit TFileDrop(platform::TComponent* owner);
  // Gives the window its former procedure back and stops accepting drops.
  ~TFileDrop() override;

  // The paths of the last drop (8-bit, as the drop query returns them), in
  // the order the file manager reports them; not sorted, duplicates kept.
  [[nodiscard]] const std::vector<std::string>& Files() const { return *files_; }
  [[nodiscard]] int FileCount() const { return file_count_; }

  // Whether the drop window is registered as accepting dropped files. With
  // no DropControl a write changes nothing and calls nothing.
  [[nodiscard]] bool EnableDrop() const { return enable_drop_; }
  void SetEnableDrop(bool value);

  // The control whose window receives the drops. Writing the current one
  // changes nothing; nullptr unhooks and stops accepting; any other control
  // is hooked and accepting turns on, whatever EnableDrop said before. A
  // former control is left as it was before it was hooked.
  [[nodiscard]] platform::TWinControl* DropControl() const { return drop_control_; }
  void SetDropControl(platform::TWinControl* control);

  // Takes paths as if they had been dropped: Files and FileCount hold them,
  // then OnDrop fires. For files opened another way (the command line, an
  // open dialog), so that they travel the drop's road.
  void DropFiles(const std::vector<std::string>& paths);

  // Called after each drop has been collected, with the receiver as sender;
  // what it throws goes on out of the window procedure.
  platform::TNotifyEvent OnDrop;

 private:
  void HookWindow();
  void UnhookWindow();
  void WndProc(platform::TMessage& message);
  void CollectDrop(platform::HDROP drop);

  std::unique_ptr<std::vector<std::string>> files_;
  int file_count_ = 0;
  bool enable_drop_ = false;
  platform::TWinControl* drop_control_ = nullptr;

  platform::HWND DropWindow = nullptr;
  platform::WNDPROC PrevWndProc = nullptr;
  platform::WNDPROC NewWndProc = nullptr;
  bool hooked_ = false;
};
