/*
 * Sounds Qt's application beep, whatever type is passed in.
 */
#include <QApplication>

#include "platform/common/system_beep.hpp"

namespace platform::backend {

void system_beep(UINT) {
  QApplication::beep();
}

}  // namespace platform::backend
