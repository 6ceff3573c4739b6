#include "core/inspector_label.hpp"

#include "core/preset_table.hpp"

namespace corvalin {

std::size_t inspector_label_size(std::span<const std::string_view> entries) {
  constexpr std::size_t longest_label = 4;
  for (std::size_t i = 0; i < entries.size() && i <= longest_label; ++i) {
    const auto parameter = preset_parameter(entries[i]);
    if (!parameter) return 0;
    if (parameter->key == ":") return i + 1;
    if (parameter->value != parameter->key || parameter->key.find('-') != std::string_view::npos) {
      return 0;
    }
  }
  return 0;
}

}  // namespace corvalin
