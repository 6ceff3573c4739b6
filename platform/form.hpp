// A top-level window with a caption, a menu bar and an activation event.
#pragma once

#include <string>

#include "platform/control.hpp"

namespace platform {

class TMainMenu;

class TForm : public TWinControl {
 public:
  // Every form is owned by the application and created hidden.
  TForm();
  ~TForm() override;

  // The title-bar text, 8-bit (UTF-8 on Windows, where it names files as the
  // paths do); setting the text it already has changes nothing.
  [[nodiscard]] std::string Caption() const;
  void SetCaption(const std::string& caption);

  // Size of the whole window, frame and menu bar included (96 dpi pixels),
  // held within the work area of its screen (the screen less its task bars)
  // at any dpi, though never below the window's minimum.
  void SetOuterSize(int width, int height);
  // Shown in the middle of the desktop the first time it is shown.
  void SetPositionDesktopCenter();
  void SetMenu(TMainMenu* menu);

  // Esc anywhere in the form closes it (off at start).
  void SetCloseOnEscape(bool on);

  void Show();
  // Shows the form (restored when minimised) in front of the program's
  // other windows, as the active one.
  void BringToFront();
  // On the main form: ends the message loop without a question.
  void Close();

  // Raised when a control of the form takes the keyboard focus while the form
  // is not yet the program's focused window: once per run in a one-window
  // program; returning from another program does not raise it.
  TNotifyEvent OnActivate;
};

}  // namespace platform
