// Message boxes that inform, and what the window can say about the toolkit
// it runs on.
#pragma once

#include <string>

namespace platform {

class TForm;

// The text (8-bit, UTF-8 where it is no ASCII) under the title, with the
// system's information icon and one OK button; modal to owner. Returns when
// the user closes it: OK, Enter, Esc or the close box.
void ShowMessage(TForm* owner, const std::string& title, const std::string& text);

// The toolkit the windows are drawn with, as an About box names it: "Qt
// 6.4.2" (the library in use at run time), "Win32 on Windows 10.0.19045".
[[nodiscard]] std::string ToolkitVersion();

}  // namespace platform
