// How DragQueryFileA answers for one dropped path, on every backend (the
// contract is in platform/shell_drop.hpp): no buffer or size 0 gives the
// path's length; else at most size - 1 bytes and a 0 are copied, and the
// bytes copied are returned.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/win_types.hpp"

namespace platform {

inline UINT answer_drop_query(std::string_view path, char* buffer, UINT size) {
  if (!buffer || size == 0) return static_cast<UINT>(path.size());
  const std::size_t copied = std::min<std::size_t>(path.size(), size - 1);
  std::memcpy(buffer, path.data(), copied);
  buffer[copied] = '\0';
  return static_cast<UINT>(copied);
}

}  // namespace platform
