// The one reading of shortcut text on every backend.
#include "platform/common/shortcut.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::TShortCut;

// The fields of TShortCut in these rows are Ctrl, Shift, Alt, the letter or digit in upper case,
// and the function key's number from 1 to 12. One of the last two is zero: "F" is the letter, "F1"
// the function key, while "F0", "F01" and "F13" are refused. Modifiers may come in any order but
// are spelled back as Ctrl, Shift, Alt.
TEST(ShortCut, ReadsModifiersInAnyOrderThenOneKey) {
  const struct {
    const char* name;
    const char* text;
    std::optional<TShortCut> keys;
    const char* spelled;  // as the menus show it
  } cases[] = {
      {"Ctrl and a letter", "Ctrl+O", TShortCut{true, false, false, 'O', 0}, "Ctrl+O"},
      {"lower case", "ctrl+shift+v", TShortCut{true, true, false, 'V', 0}, "Ctrl+Shift+V"},
      {"modifiers in another order", "Shift+Ctrl+V", TShortCut{true, true, false, 'V', 0},
       "Ctrl+Shift+V"},
      {"function key alone", "F1", TShortCut{false, false, false, 0, 1}, "F1"},
      {"Alt and F4", "Alt+F4", TShortCut{false, false, true, 0, 4}, "Alt+F4"},
      {"F12", "Ctrl+f12", TShortCut{true, false, false, 0, 12}, "Ctrl+F12"},
      {"digit", "Alt+1", TShortCut{false, false, true, '1', 0}, "Alt+1"},
      {"letter F alone", "F", TShortCut{false, false, false, 'F', 0}, "F"},
      {"all three", "Alt+Shift+Ctrl+Z", TShortCut{true, true, true, 'Z', 0}, "Ctrl+Shift+Alt+Z"},
      {"empty", "", std::nullopt, ""},
      {"modifier without key", "Ctrl+", std::nullopt, ""},
      {"modifier twice", "Ctrl+Ctrl+V", std::nullopt, ""},
      {"unknown modifier", "Meta+V", std::nullopt, ""},
      {"plus as key", "Ctrl++", std::nullopt, ""},
      {"named key", "Ctrl+Enter", std::nullopt, ""},
      {"F0", "F0", std::nullopt, ""},
      {"F13", "F13", std::nullopt, ""},
      {"leading zero", "F01", std::nullopt, ""},
      {"punctuation", "Ctrl+.", std::nullopt, ""},
      {"byte above 0x7F", "Ctrl+\xe9", std::nullopt, ""},
      {"space in it", "Ctrl + V", std::nullopt, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::optional<TShortCut> read = platform::parse_shortcut(row.text);
    EXPECT_EQ(read, row.keys);
    // A refused text has no keys to spell, so the empty spelling in those rows is not compared.
    if (read) {
      EXPECT_EQ(platform::shortcut_text(*read), row.spelled);
      // The spelling must read back as the same keys, so text shown in a menu can be stored and
      // parsed again.
      EXPECT_EQ(platform::parse_shortcut(platform::shortcut_text(*read)), read);
    }
  }
}

}  // namespace
