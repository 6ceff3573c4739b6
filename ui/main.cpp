// corvalin [FILE...]: the window program. The first FILE is loaded as if it had
// been dropped on the window (Explorer's "Open with" and a file manager's
// "Open With" pass it so); no settings: one window until "Exit" or the close box.
#include "platform/application.hpp"
#include "ui/Unit1.hpp"

int main(int argc, char** argv) {
  platform::Application().Initialize(argc, argv);
  Form1 = new TForm1();
  // The toolkit has taken its own options off the command line by now.
  const std::vector<std::string> files = platform::Application().Arguments();
  if (!files.empty()) Form1->OpenAtStart(files.front());
  platform::Application().Run();
  return 0;
}
