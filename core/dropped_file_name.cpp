/*
 * Cuts a path behind its last separator with one backward search, without copying bytes.
 */
#include "core/dropped_file_name.hpp"

namespace corvalin {

std::string_view dropped_file_name(std::string_view path, std::string_view separators) {
  const std::size_t last = path.find_last_of(separators);
  return last == std::string_view::npos ? path : path.substr(last + 1);
}

}  // namespace corvalin
