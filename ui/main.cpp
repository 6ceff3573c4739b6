// corvalin: the window program. No command line, no settings: one window until
// "Exit" or the close box.
#include "platform/application.hpp"
#include "ui/Unit1.hpp"

int main(int argc, char** argv) {
  platform::Application().Initialize(argc, argv);
  Form1 = new TForm1();
  platform::Application().Run();
  return 0;
}
