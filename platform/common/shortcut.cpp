/*
 * Turns shortcut text into modifier flags plus one key, and back. Parsing strips a modifier up to
 * each plus sign, then reads the rest as a letter, a digit or a function key; writing uses a fixed
 * modifier order, so different spellings of the same keys come out alike.
 */
#include "platform/common/shortcut.hpp"

namespace platform {
namespace {

// ASCII only: the locale has no say in key names.
char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

std::optional<int> function_key(std::string_view key) {
  // At most two digits follow the F, so the number stays below 100 and cannot overflow.
  if (key.size() < 2 || key.size() > 3 || upper(key[0]) != 'F') return std::nullopt;
  int number = 0;
  for (const char digit : key.substr(1)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    number = number * 10 + (digit - '0');
  }
  // The leading zero is tested apart from the range, as F05 would otherwise pass as 5.
  if (key[1] == '0' || number < 1 || number > 12) return std::nullopt;
  return number;
}

}  // namespace

std::optional<TShortCut> parse_shortcut(std::string_view keys) {
  TShortCut parsed;
  for (;;) {
    const std::size_t plus = keys.find('+');
    // A last part that is "+" itself names no key this reading knows.
    if (plus == std::string_view::npos || plus == 0) break;
    const std::string_view modifier = keys.substr(0, plus);
    bool* flag = same_word(modifier, "Ctrl")    ? &parsed.ctrl
                 : same_word(modifier, "Shift") ? &parsed.shift
                 : same_word(modifier, "Alt")   ? &parsed.alt
                                                : nullptr;
    // A flag already set means a repeat, so "Ctrl+ctrl+A" ends here.
    if (!flag || *flag) return std::nullopt;
    *flag = true;
    keys.remove_prefix(plus + 1);
  }
  if (keys.size() == 1) {
    const char key = upper(keys[0]);
    if (!(key >= 'A' && key <= 'Z') && !(key >= '0' && key <= '9')) return std::nullopt;
    parsed.letter = key;
    return parsed;
  }
  // An empty rest, as "Ctrl+" leaves, also comes here and fails on its length.
  const std::optional<int> number = function_key(keys);
  if (!number) return std::nullopt;
  parsed.function_key = *number;
  return parsed;
}

std::string shortcut_text(const TShortCut& keys) {
  std::string text;
  if (keys.ctrl) text += "Ctrl+";
  if (keys.shift) text += "Shift+";
  if (keys.alt) text += "Alt+";
  if (keys.letter != 0) {
    text += keys.letter;
  } else {
    text += "F" + std::to_string(keys.function_key);
  }
  return text;
}

}  // namespace platform
