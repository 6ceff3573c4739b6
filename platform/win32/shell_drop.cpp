#include "platform/shell_drop.hpp"

#include "platform/win32/native.hpp"

#include <shellapi.h>

#include "core/utf16.hpp"
#include "platform/common/drop_query.hpp"

namespace platform {

void DragAcceptFiles(HWND window, BOOL accept) {
  ::DragAcceptFiles(win32::native(window), accept);
}

UINT DragQueryFileA(HDROP drop, UINT index, char* buffer, UINT size) {
  // The wide call: the ANSI one turns every character outside the ANSI code
  // page into "?", which names no file.
  const auto handle = reinterpret_cast<::HDROP>(drop);
  if (index == drop_query_count) return ::DragQueryFileW(handle, index, nullptr, 0);
  std::wstring wide(::DragQueryFileW(handle, index, nullptr, 0), L'\0');
  if (wide.empty()) return 0;
  wide.resize(::DragQueryFileW(handle, index, wide.data(), static_cast<UINT>(wide.size() + 1)));
  return answer_drop_query(corvalin::from_wide(wide), buffer, size);
}

void DragFinish(HDROP drop) {
  ::DragFinish(reinterpret_cast<::HDROP>(drop));
}

std::string_view path_separators() {
  // "C:\clips\a.264", and "C:a.264" relative to a drive's current folder.
  return "\\:";
}

}  // namespace platform
