// Help > "About Corvalin": the program's name and version, its licence, the
// encoder builds its preset data was made with, the toolkit it runs on and,
// in a Windows build, the oldest Windows it runs on.
#pragma once

#include <string>

namespace platform {
class TForm;
}

// The box's title and text.
[[nodiscard]] std::string about_title();
[[nodiscard]] std::string about_text();
// Shows them in an information box modal to owner; returns when it is closed.
void ShowAbout(platform::TForm* owner);
