// Key combinations as menus name them: modifiers, each once and in any order
// ("Ctrl+", "Shift+", "Alt+"), then one key: a letter, a digit or F1 to F12
// ("Ctrl+O", "Ctrl+Shift+V", "F1", "Alt+F4"). The one reading of that text on
// every backend; each turns the result into its own key codes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct TShortCut {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  // 'A' to 'Z' or '0' to '9'; 0 for a function key.
  char letter = 0;
  // 1 to 12; 0 for a letter.
  int function_key = 0;

  friend bool operator==(const TShortCut&, const TShortCut&) = default;
};

// nullopt for any other text: an unknown or repeated modifier, no key, a key
// of more than one letter, F0 or F13. Letters are taken in either case.
[[nodiscard]] std::optional<TShortCut> parse_shortcut(std::string_view keys);

// The text the menus show: "Ctrl+Shift+V", "F1" (modifiers in that order,
// letters in upper case).
[[nodiscard]] std::string shortcut_text(const TShortCut& keys);

}  // namespace platform
