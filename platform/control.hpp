// Visible controls: a windowed control has a native window and can be laid
// out inside a parent.
#pragma once

#include <memory>

#include "platform/object.hpp"
#include "platform/win_types.hpp"

namespace platform {

// alTop and alBottom take the full width above and under the others, alRight
// the height between them.
enum class TAlign { alNone, alClient, alRight, alTop, alBottom };

// System colours by role; each backend maps them onto its own palette.
enum class TColor { clDefault, clBtnFace, clInactiveBorder, clWindow };

class TWinControl : public TComponent {
 public:
  struct Impl;  // the backend's widget or window

  ~TWinControl() override;

  // The native window, created now if it does not exist yet.
  [[nodiscard]] HWND Handle();

  // alTop controls stack from the top edge (their height), then alRight from
  // the right edge (their width); alClient takes what is left.
  void SetAlign(TAlign align);
  // Size in pixels at 96 dpi; the backend scales to the screen.
  void SetWidth(int width);
  void SetHeight(int height);
  [[nodiscard]] int Width() const;
  [[nodiscard]] int Height() const;
  // The least size the layout gives the control (96 dpi pixels; a side below
  // 0 unsets it). An alClient control keeps it while the docked controls
  // around it give way, each down to its own minimum; a docked control with
  // none keeps the width (alRight) or height (alTop, alBottom) it was given.
  // A container needs at least what its controls need, and a form cannot be
  // made smaller than its controls need and its menu bar on one line; on a
  // form this is the least client area.
  void SetMinSize(int width, int height);
  void SetColor(TColor color);
  // Order in which Tab moves the keyboard focus among siblings.
  void SetTabOrder(int order);

  void SetFocus();
  [[nodiscard]] bool Focused() const;

  // A disabled control is drawn greyed and takes no input (enabled at start).
  void SetEnabled(bool on);
  [[nodiscard]] bool Enabled() const;

  [[nodiscard]] Impl& impl() const { return *impl_; }

 protected:
  TWinControl(TComponent* owner, std::unique_ptr<Impl> impl);

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
