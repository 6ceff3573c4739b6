// The main window on the Win32 backend, where it goes beyond what every
// backend shares (tests/window/window_behaviour_test.cpp): the Exit command
// on the menu bar ends the message loop.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/native.hpp"
#include "ui/Unit1.hpp"

#include "message_pump.hpp"

namespace {

using platform::win32::native;

TEST(Unit1Win32, ExitEndsTheMessageLoop) {
  Form1 = new TForm1();
  Form1->Show();
  corvalin_test::pump_messages();
  const ::HWND window = native(Form1->Handle());
  const HMENU bar = ::GetMenu(window);
  UINT exit = 0;
  for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
    char text[32] = {};
    ::GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    if (std::string(text) == "E&xit") exit = ::GetMenuItemID(bar, i);
  }
  ASSERT_NE(exit, 0u);
  ::PostMessageA(window, WM_COMMAND, exit, 0);
  MSG message;
  bool quit = false;
  while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) quit = true;
    ::DispatchMessageA(&message);
  }
  EXPECT_TRUE(quit);
  delete Form1;
  Form1 = nullptr;
}

}  // namespace
