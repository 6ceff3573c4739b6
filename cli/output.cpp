#include "cli/output.hpp"

namespace corvalin::cli {

std::optional<Format> format_from_name(std::string_view name) {
  for (const auto& [known, format] : format_names) {
    if (name == known) return format;
  }
  return std::nullopt;
}

}  // namespace corvalin::cli
