#include "ui/AboutBox.hpp"

#include <string_view>

#include "core/preset_table.hpp"
#include "corvalin/build_info.hpp"
#include "platform/message_box.hpp"

namespace {

std::string made_with(corvalin::Encoder encoder) {
  const std::string_view build = corvalin::preset_table(encoder).made_with;
  return std::string(corvalin::encoder_name(encoder)) +
         (build.empty() ? std::string() : " " + std::string(build));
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
  text += "Preset data made with " + made_with(corvalin::Encoder::x264) + " and " +
          made_with(corvalin::Encoder::x265) + ".\n";
  text += "Running on " + platform::ToolkitVersion() + ".";
  if (*info::system_requirement) text += std::string("\nNeeds ") + info::system_requirement + ".";
  return text;
}

void ShowAbout(platform::TForm* owner) {
  platform::ShowMessage(owner, about_title(), about_text());
}
