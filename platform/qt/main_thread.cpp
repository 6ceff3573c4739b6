#include "platform/main_thread.hpp"

#include <QCoreApplication>
#include <QMetaObject>
#include <utility>

#include "platform/application.hpp"

namespace platform {

void PostToMainThread(std::function<void()> callback) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return;
  // The application object is the context: a callback queued when it goes
  // away is dropped with it.
  QMetaObject::invokeMethod(
      app, [callback = std::move(callback)] { Application().Dispatch(nullptr, callback); },
      Qt::QueuedConnection);
}

}  // namespace platform
