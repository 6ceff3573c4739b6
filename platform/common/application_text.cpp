#include <cctype>

#include "platform/application.hpp"

namespace platform {

std::string error_box_text(const std::string& message) {
  // "Failed" gains a dot, while "Failed!" stays, since "!" (33) is below "." (46). The cast puts
  // bytes from 128 up above "." too.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

std::string title_from_program_path(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  // Written as a name: Linux programs are named in lower case, and the title
  // names the program to its user on every system alike.
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    name[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  return name;
}

}  // namespace platform
