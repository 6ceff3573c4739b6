#include "core/load_status.hpp"

#include "core/no_settings.hpp"

namespace corvalin {

std::string no_settings_status(std::string_view name, const SettingsSource& source) {
  // The command line's words, which begin in lower case after "PATH: ", with
  // the file's name in front of what the file names: "no encoder settings in
  // the file (...)" becomes "No encoder settings in NAME (...)".
  std::string status = no_settings_message(source);
  const std::size_t in_file = status.find(" in the file");
  const std::size_t paren = status.find(" (");
  if (in_file != std::string::npos) {
    status.replace(in_file, 12, " in " + std::string(name));
  } else if (paren != std::string::npos) {
    status.insert(paren, " in " + std::string(name));
  } else {
    status += " in " + std::string(name);
  }
  // "No" begins the sentence; an encoder's name keeps its own spelling.
  if (status.starts_with("no ")) status.front() = 'N';
  return status;
}

std::string read_error_status(std::string_view name, std::string_view message) {
  std::string status = "Could not read ";
  status += name;
  status += ": ";
  status += message;
  return status;
}

std::string with_cut_status(std::string status, std::string_view name,
                            const SettingsSource& source) {
  if (source.cut_bytes == 0) return status;
  std::string cut = settings_cut_message(source.cut_bytes);
  // "settings text of NAME cut at ...".
  cut.insert(std::string_view("settings text").size(), " of " + std::string(name));
  if (!status.empty()) status += " - ";
  return status + cut;
}

}  // namespace corvalin
