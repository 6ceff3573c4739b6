// The backend-neutral part of the application object: routing what a handler
// lets out to the hook or the error box.
#include "platform/application.hpp"

#include <utility>

namespace platform {

void TApplication::HandleException(TObject* sender, std::exception_ptr error) {
  try {
    try {
      std::rethrow_exception(std::move(error));
    } catch (const std::exception& caught) {
      if (OnException) {
        OnException(sender, caught);
      } else {
        ShowException(caught);
      }
    } catch (...) {
      const Exception unknown("Unknown exception");
      if (OnException) {
        OnException(sender, unknown);
      } else {
        ShowException(unknown);
      }
    }
  } catch (const std::exception& hook_failure) {
    // The hook itself failed: shown, since nothing may go on into the
    // toolkit's or the system's frames.
    ShowException(hook_failure);
  } catch (...) {
  }
}

void TApplication::Dispatch(TObject* sender, const std::function<void()>& action) {
  try {
    action();
  } catch (...) {
    HandleException(sender, std::current_exception());
  }
}

TApplication& Application() {
  static TApplication application;
  return application;
}

}  // namespace platform
