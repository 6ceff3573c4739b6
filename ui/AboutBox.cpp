/*
 * Puts together the title and text of the About box and shows them in a message box. ShowAbout
 * takes both from about_title and about_text, and about_text calls ranges once for each encoder to
 * list the versions its preset tables cover.
 */
#include "ui/AboutBox.hpp"

#include <string_view>

#include "core/preset_table.hpp"
#include "core/preset_versions.hpp"
#include "corvalin/build_info.hpp"
#include "platform/message_box.hpp"

namespace {

// "x264 r1795-r1801, r1802-r2035, ...": the version ranges of its tables.
std::string ranges(corvalin::Encoder encoder) {
  const std::string name(corvalin::encoder_name(encoder));
  std::string line = name;
  const char* separator = " ";
  for (const corvalin::PresetTable& table : corvalin::preset_tables(encoder)) {
    if (!table.table_build.empty()) continue;
    // The range name is taken to begin with the encoder's name and one character more, which
    // substr drops because line already opens with the name: "x264" + " " + "r1795-r1801", then ",
    // " + "r1802-r2035".
    line += separator + corvalin::table_range_name(table).substr(name.size() + 1);
    separator = ", ";
  }
  return line;
}

}  // namespace

std::string about_title() {
  return "About Corvalin";
}

// One fact a line, paragraphs apart: the program, its licence, where its
// data comes from, what it runs on.
std::string about_text() {
  namespace info = corvalin::build_info;
  std::string text = std::string("Corvalin ") + info::version + "\n";
  text += "Shows the settings x264 and x265 write into video streams.\n\n";
  text += std::string(info::copyright) + "\n";
  text += std::string("Free software under the ") + info::license_name +
          "; the licence text comes with the program.\n\n";
  text += "Preset data made with the encoders' own builds, a table per version range: " +
          ranges(corvalin::Encoder::x264) + "; " + ranges(corvalin::Encoder::x265) + ".\n";
  text += "Running on " + platform::ToolkitVersion() + ".";
  // An empty requirement leaves this line out; it is dereferenced, so it must not be null.
  if (*info::system_requirement) text += std::string("\nNeeds ") + info::system_requirement + ".";
  return text;
}

void ShowAbout(platform::TForm* owner) {
  platform::ShowMessage(owner, about_title(), about_text());
}
