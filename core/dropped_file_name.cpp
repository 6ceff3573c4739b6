#include "core/dropped_file_name.hpp"

#include "core/text_ops.hpp"

namespace corvalin {

std::string_view dropped_file_name(std::string_view path) {
#ifndef _WIN32
  const std::size_t slash = path.rfind('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
#endif
  return file_name_part(path);
}

}  // namespace corvalin
