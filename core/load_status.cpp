#include "core/load_status.hpp"

#include "core/loaded_settings.hpp"

namespace corvalin {

std::string no_settings_status(std::string_view name) {
  // The command line's words, which begin in lower case after "PATH: ".
  std::string status(no_settings_found);
  if (status.front() >= 'a' && status.front() <= 'z') status.front() -= 'a' - 'A';
  status += " in ";
  status += name;
  return status;
}

std::string read_error_status(std::string_view name, std::string_view message) {
  std::string status = "Could not read ";
  status += name;
  status += ": ";
  status += message;
  return status;
}

}  // namespace corvalin
