/*
 * Answers a one-line question through the stored hook while one is set, passing it neither owner
 * nor text, and through the backend's dialog otherwise.
 */
#include "platform/input_query.hpp"

#include <utility>

namespace platform {
namespace {

TInputQueryHook& hook() {
  static TInputQueryHook answer;
  return answer;
}

}  // namespace

std::optional<std::string> InputQuery(TForm* owner, const std::string& title,
                                      const std::string& prompt, const std::string& text) {
  if (hook()) return hook()(title, prompt);
  return detail::show_input_query(owner, title, prompt, text);
}

void SetInputQueryHook(TInputQueryHook hook_to_set) {
  hook() = std::move(hook_to_set);
}

}  // namespace platform
