#include "cli/load_source.hpp"

#include <stdexcept>

#include "cli/paste_input.hpp"
#include "cli/path_quoting.hpp"

namespace corvalin::cli {

LoadedSettings load_pasted(bool sorted) {
  // The pasted bytes go before the entries are walked: a paste of gigabytes
  // costs its own size twice at most, as read and as loaded.
  const auto pasted = PastedText::read_all(0);
  return load_paste(pasted.view(), sorted);
}

LoadedSettings load_source(const std::string& name) {
  if (name == "-") return load_pasted();
  LoadedSettings loaded = load_file(name);
  if (!loaded.has_settings()) throw std::runtime_error(std::string(no_settings_found));
  return loaded;
}

std::string source_in_message(const std::string& name) {
  return name == "-" ? "standard input" : quote_path(name);
}

}  // namespace corvalin::cli
