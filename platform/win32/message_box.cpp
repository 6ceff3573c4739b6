#include "platform/message_box.hpp"

#include "core/utf16.hpp"
#include "platform/win32/native.hpp"

namespace platform {
namespace {

// RtlGetVersion tells the true version; GetVersionEx answers with the newest
// Windows the manifest names.
std::string windows_version() {
  struct Version {
    ULONG size = sizeof(Version);
    ULONG major = 0;
    ULONG minor = 0;
    ULONG build = 0;
    ULONG platform = 0;
    WCHAR service_pack[128] = {};
  } version;
  using Query = LONG(WINAPI*)(Version*);
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  const auto query = ntdll ? reinterpret_cast<Query>(
                                 reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")))
                           : nullptr;
  if (!query || query(&version) != 0) return "Windows";
  return "Windows " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
         std::to_string(version.build);
}

}  // namespace

void ShowMessage(TForm* owner, const std::string& title, const std::string& text) {
  // The box disables its owner while it is shown; the focus goes back to
  // the control that had it.
  const ::HWND focus = ::GetFocus();
  const ::HWND parent = owner ? win32::native(owner->Handle()) : ::GetActiveWindow();
  ::MessageBoxW(parent, corvalin::to_wide(text).c_str(), corvalin::to_wide(title).c_str(),
                MB_ICONINFORMATION | MB_OK);
  if (focus && ::IsWindow(focus)) ::SetFocus(focus);
}

std::string ToolkitVersion() {
  return "Win32 on " + windows_version();
}

}  // namespace platform
