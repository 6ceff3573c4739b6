/*
 * Builds the lines that name a file by plain appending, so the name goes out byte for byte as
 * passed.
 */
#include "core/render_file_lines.hpp"

namespace corvalin {

std::string file_header(std::string_view name, bool first) {
  std::string line(first ? "==> " : "\n==> ");
  line += name;
  line += " <==\n";
  return line;
}

std::string source_line(std::string_view name, const SettingsSource& place) {
  std::string line(name);
  line += ": ";
  line += describe_source(place);
  line += '\n';
  return line;
}

}  // namespace corvalin
