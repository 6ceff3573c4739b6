#include "core/inspector_label.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/loaded_settings.hpp"
#include "core/re_parse2.hpp"

namespace {

using corvalin::re_parse2;
using namespace std::string_literals;

// Every shape a paste takes, with and without a label in front: only a label
// before the parameters comes off, and every other paste loads byte for byte
// as the normaliser gives it.
TEST(InspectorLabel, OnlyALabelInFrontComesOff) {
  const struct {
    const char* name;
    std::string pasted;
    std::string loaded;  // the settings text load_paste keeps
  } cases[] = {
      {"inspector line", "Encoding settings : cabac=1 / ref=3", "start=1 cabac=1 ref=3"},
      {"inspector line padded to its column",
       "Encoding settings                        : cabac=1 / ref=3", "start=1 cabac=1 ref=3"},
      {"one-word label", "Settings : cabac=1", "start=1 cabac=1"},
      {"four-word label", "a b c d : ref=3", "start=1 ref=3"},
      {"five words are no label", "a b c d e : ref=3", re_parse2("a b c d e : ref=3")},
      {"label alone", "Encoding settings :", "start=1 "},
      {"label behind leading white space", "\t\r\n Encoding settings : ref=3", "start=1 ref=3"},
      {"label with bytes 0x80 to 0xFF", "R\xE9glages\xFF : ref=3", "start=1 ref=3"},
      {"byte 0 behind the label", "Settings : ref=3\0x"s, "start=1 ref=3\0x"s},
      {"byte 0 inside a label word ends the word's entry", "Set\0tings : ref=3"s, "start=1 ref=3"},
      // Not labels: the pastes that load as they always have.
      {"bare parameters", "cabac=1 ref=3", re_parse2("cabac=1 ref=3")},
      {"slash list", "cabac=1 / ref=3", re_parse2("cabac=1 / ref=3")},
      {"settings string", "x264 - core 164 - options: cabac=1 ref=3",
       re_parse2("x264 - core 164 - options: cabac=1 ref=3")},
      {"settings string behind a label keeps it before the marker",
       "Encoding settings : x264 - core 164 - options: cabac=1",
       re_parse2("Encoding settings : x264 - core 164 - options: cabac=1")},
      {"command line", "--crf 18 --ref 3", re_parse2("--crf 18 --ref 3")},
      {"command line behind a label", "Encoding settings : --crf 18",
       re_parse2("Encoding settings : --crf 18")},
      {"x265's lone colon behind keys", "sar=255 sar-width : sar-height=4:3",
       re_parse2("sar=255 sar-width : sar-height=4:3")},
      {"a word with a hyphen", "open-gop : ref=3", re_parse2("open-gop : ref=3")},
      {"a switch turned off", "no-wpp : ref=3", re_parse2("no-wpp : ref=3")},
      {"a colon joined to a word", "Settings: ref=3", re_parse2("Settings: ref=3")},
      {"a colon behind a value", "ref=3 : x", re_parse2("ref=3 : x")},
      {"lone colon first", ": ref=3", "start=1 ref=3"},
      {"empty paste", "", re_parse2("")},
      {"only bytes 0x80 to 0xFF", "\x80\xFF\xE9", re_parse2("\x80\xFF\xE9")},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::load_paste(row.pasted).settings_text(), row.loaded);
  }
}

// The window, --explain, --diff and the sheet read the entries of the loaded
// paste: the label's words are none of them.
TEST(InspectorLabel, NoEntryOfALoadedPasteIsALabelWord) {
  corvalin::LoadedSettings loaded = corvalin::load_paste("Encoding settings : cabac=1 / ref=3");
  loaded.list_entries();
  const std::vector<std::string_view> expected = {"cabac=1 ", "ref=3 "};
  EXPECT_EQ(loaded.entries(), expected);
  EXPECT_EQ(loaded.shown(), "cabac=1 ref=3");
}

}  // namespace
