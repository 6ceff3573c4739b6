// Must not compile: the window code reaches the toolkit only through the
// platform layer.
#include <QWidget>

#include "platform/list_box.hpp"
