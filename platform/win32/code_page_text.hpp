// How the Win32 panes show settings bytes: one character per byte, the one
// the system's ANSI code page gives it, as the panes have always drawn and
// copied them; a typed character becomes its byte in that code page ("?"
// where it has none). Names and the program's own texts are UTF-8 instead
// (core/utf16.hpp). Linear in the text.
#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

// On a double-byte code page a lead byte alone has no character of its own and
// shows as the code page's default character.
[[nodiscard]] std::wstring code_page_text(std::string_view bytes);
[[nodiscard]] char code_page_byte(wchar_t typed);

}  // namespace platform::win32
