// Files dropped from the shell (file manager) onto a window.
#pragma once

#include <string_view>

#include "platform/win_types.hpp"

namespace platform {

inline constexpr UINT WM_DROPFILES = 0x0233;
inline constexpr UINT drop_query_count = 0xFFFFFFFF;

// Registers the window as a drop target (accept TRUE) or removes it. Only a
// registered window is sent WM_DROPFILES, with the drop handle in wParam.
void DragAcceptFiles(HWND window, BOOL accept);

// index drop_query_count: the number of dropped items. Otherwise, with no
// buffer or size 0: the length in bytes of that item's path without its
// terminating 0; with a buffer: copies at most size - 1 bytes of the path and a
// terminating 0, and returns the bytes copied. Paths are 8-bit: on Linux the
// bytes the file system has, on Windows UTF-8 (core/utf16.hpp) made from the
// system's UTF-16, so that every name the shell can drop arrives whole.
UINT DragQueryFileA(HDROP drop, UINT index, char* buffer, UINT size);

// Releases the drop handle; it is not used afterwards.
void DragFinish(HDROP drop);

// The bytes that separate folders in the paths a drop reports.
[[nodiscard]] std::string_view path_separators();

}  // namespace platform
