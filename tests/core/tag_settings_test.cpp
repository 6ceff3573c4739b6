/*
 * Checks that tag_settings_text rewrites an encoder's command line, as stored in a container tag,
 * into the "options:" form, and that parse then finds the arguments as items.
 */
#include "core/tag_settings.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/parse.hpp"

using namespace std::string_literals;

// A leading "version:" entry turns into the encoder's name and version, and the tag's name
// follows. A value already in the settings form comes back as it is, without the tag's name.
TEST(TagSettings, MakesACommandLineASettingsText) {
  const struct {
    const char* name;
    std::string value;
    std::string text;
  } cases[] = {
      {"aomenc's version and arguments", "version:v3.6.0 --cpu-used=8 --limit=10",
       "aomenc v3.6.0 - ENCODER_SETTINGS tag - options: cpu-used=8 limit=10"},
      {"options with values apart", "--preset slow --crf 18",
       "ENCODER_SETTINGS tag - options: preset=slow crf=18"},
      {"version alone", "version:v3.6.0", "aomenc v3.6.0 - ENCODER_SETTINGS tag - options: "},
      {"empty", "", "ENCODER_SETTINGS tag - options: "},
      {"an encoder's settings string stays", "x264 - core 164 - options: cabac=1 ref=3",
       "x264 - core 164 - options: cabac=1 ref=3"},
      {"bytes 0x80 and above kept", "--name \xe9\xff",
       "ENCODER_SETTINGS tag - options: name=\xe9\xff"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::tag_settings_text("ENCODER_SETTINGS", row.value), row.text);
  }
}

TEST(TagSettings, ItsArgumentsAreTheEntries) {
  const std::string text = corvalin::tag_settings_text(
      "ENCODER_OPTIONS", "version:v3.6.0 --cpu-used=8 --tile-columns 2");
  // parse gives both items a trailing space, the last one too, though the text has none there.
  EXPECT_EQ(corvalin::parse(text).items.strings(),
            (std::vector<std::string>{"cpu-used=8 ", "tile-columns=2 "}));
}
