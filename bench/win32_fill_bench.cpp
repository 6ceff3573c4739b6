// The Windows window's fill time: a paste of 1,000, 10,000 and 100,000
// parameters through the real Win32 controls, until every message it caused
// has been handled. Prints one line per size; run under Wine by
// scripts/test-windows.sh, beside unit1_bench's figures for the Qt window.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/application.hpp"
#include "platform/clipboard.hpp"
#include "platform/sound.hpp"
#include "ui/Unit1.hpp"

// After the platform headers, whose names the system's macros would take.
#include "tests/win32/message_pump.hpp"

namespace {

std::string pasted_settings(int count) {
  std::string text = "x264 - core 164 - H.264/MPEG-4 AVC codec - options:";
  for (int i = 0; i < count; ++i)
    text += " param" + std::to_string(i) + '=' + std::to_string(i % 997);
  return text;
}

}  // namespace

// An argument names the largest size to run (the default 100,000).
int main(int argc, char** argv) {
  const int largest = argc > 1 ? static_cast<int>(std::strtol(argv[1], nullptr, 10)) : 100'000;
  platform::SetMessageBeepHook([](platform::UINT) {});
  platform::Application().Initialize(argc, argv);
  Form1 = new TForm1();
  Form1->Show();
  corvalin_test::pump_messages();
  for (const int count : {1'000, 10'000, 100'000}) {
    if (count > largest) break;
    platform::Clipboard().SetAsText(pasted_settings(count));
    const auto start = std::chrono::steady_clock::now();
    Form1->Paste1->Click();
    // A large paste loads off the window's thread; its end is a message too.
    do {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
      corvalin_test::pump_messages();
    } while (Form1->Loading());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("window fill: %7d parameters %8.3f s (%d entries)\n", count, took.count(),
                Form1->lb1->Count());
    std::fflush(stdout);
  }
  delete Form1;
  return 0;
}
