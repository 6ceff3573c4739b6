/*
 * Walks the leading items of the parameter part and cuts them off through a lone ":", provided
 * that each item before it is a bare word; the text is changed only once that ":" is found.
 */
#include "core/inspector_label.hpp"

#include <cstddef>
#include <string_view>

#include "core/pane_entry.hpp"
#include "core/parse.hpp"
#include "core/preset_table.hpp"

namespace corvalin {

void strip_inspector_label(std::string& settings_text) {
  constexpr std::size_t longest_label = 4;
  const SettingsLayout layout = settings_layout(settings_text);
  const std::string_view items =
      std::string_view(settings_text).substr(layout.part, layout.items_end - layout.part);
  std::size_t at = 0;
  // Inclusive: after four words the ":" may still come as the fifth item.
  for (std::size_t i = 0; i <= longest_label && at < items.size(); ++i) {
    const std::string_view item = first_item(items.substr(at));
    const auto parameter = preset_parameter(pane_entry(item));
    if (!parameter) return;
    at += item.size();
    if (parameter->key == ":") {
      settings_text.erase(layout.part, at);
      return;
    }
    if (parameter->value != parameter->key || parameter->key.find('-') != std::string_view::npos) {
      return;
    }
  }
}

}  // namespace corvalin
