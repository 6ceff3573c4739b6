// A question answered with one line of text, in the system's own small dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

class TForm;

// Shows a dialog modal to owner with the title, the prompt above a one-line
// box that holds `text` selected, and OK and Cancel buttons. Returns the text
// in the box (UTF-8 on every system) when OK or Enter ends it; nullopt for
// Cancel, Esc or the close box.
[[nodiscard]] std::optional<std::string> InputQuery(TForm* owner, const std::string& title,
                                                    const std::string& prompt,
                                                    const std::string& text = {});

// Tests answer the question here instead of a user: while a hook is set,
// InputQuery returns what it returns for the title and prompt and shows
// nothing. An empty hook brings the dialog back.
using TInputQueryHook =
    std::function<std::optional<std::string>(const std::string& title, const std::string& prompt)>;
void SetInputQueryHook(TInputQueryHook hook_to_set);

namespace detail {
// The backend's dialog.
[[nodiscard]] std::optional<std::string> show_input_query(TForm* owner, const std::string& title,
                                                          const std::string& prompt,
                                                          const std::string& text);
}  // namespace detail

}  // namespace platform
