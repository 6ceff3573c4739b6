// What each backend supplies for the dialogs of open_dialog.hpp when no test
// hook is set.
#pragma once

#include <optional>
#include <string>

namespace platform {
class TForm;
}

namespace platform::backend {

[[nodiscard]] std::optional<std::string> open_file_dialog(TForm* owner, const std::string& title);
[[nodiscard]] std::optional<std::string> choose_folder_dialog(TForm* owner,
                                                              const std::string& title);

}  // namespace platform::backend
