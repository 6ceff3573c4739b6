#include "platform/shell_drop.hpp"

#include "platform/win32/native.hpp"

#include <shellapi.h>

namespace platform {

void DragAcceptFiles(HWND window, BOOL accept) {
  ::DragAcceptFiles(win32::native(window), accept);
}

UINT DragQueryFileA(HDROP drop, UINT index, char* buffer, UINT size) {
  // The system would copy into a buffer of size 0; the contract asks for the length.
  return ::DragQueryFileA(reinterpret_cast<::HDROP>(drop), index, size ? buffer : nullptr, size);
}

void DragFinish(HDROP drop) {
  ::DragFinish(reinterpret_cast<::HDROP>(drop));
}

std::string_view path_separators() {
  // "C:\clips\a.264", and "C:a.264" relative to a drive's current folder.
  return "\\:";
}

}  // namespace platform
