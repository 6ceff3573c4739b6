// What tests see of the Qt backend's stand-in for the shell's drop handles and
// window procedures: drops made without a file manager, and the traces that
// show which system calls were made. No Qt in here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win_types.hpp"

namespace platform::qt {

// A drop handle holding these paths (bytes as the file system has them), as a
// file manager's drop makes one; DragFinish releases it.
[[nodiscard]] HDROP make_drop(std::vector<std::string> paths);
// Drop handles made and not yet released.
[[nodiscard]] std::size_t live_drops();

// One call of DragQueryFileA.
struct DropQuery {
  UINT index;
  bool with_buffer;
  UINT size;
};
// Appends every later DragQueryFileA call to log; nullptr stops it.
void set_drop_query_log(std::vector<DropQuery>* log);

// DragAcceptFiles calls made so far, and the registration they left.
[[nodiscard]] int drag_accept_calls();
[[nodiscard]] bool accepts_drops(HWND window);

}  // namespace platform::qt
