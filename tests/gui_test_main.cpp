// Entry of the window tests: the QApplication (which takes "-platform
// offscreen" off the command line) and the application object come first,
// then GoogleTest. The QApplication is the test's own, so that it goes before
// the program's globals and outlives a test of Run.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/application.hpp"

int main(int argc, char** argv) {
  QApplication toolkit(argc, argv);
  platform::Application().Initialize(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
