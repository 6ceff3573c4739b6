// TFileDrop on a real window: real drop handles posted as WM_DROPFILES and
// dispatched by the message loop, the registration with the shell, and the
// window procedure it replaces and gives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/application.hpp"
#include "platform/form.hpp"
#include "platform/win32/native.hpp"
#include "ui/FileDrop.hpp"

#include "drop_files.hpp"
#include "message_pump.hpp"

namespace {

using platform::win32::native;

class FileDropWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new platform::TForm();
    receiver = new TFileDrop(form);
    original = ::GetWindowLongPtrA(window(), GWLP_WNDPROC);
  }
  void TearDown() override { delete form; }

  ::HWND window() const { return native(form->Handle()); }
  bool accepting() const { return ::GetWindowLongA(window(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES; }

  void drop(const std::vector<std::string>& paths) {
    corvalin_test::post_drop(window(), paths);
    corvalin_test::pump_messages();
  }

  platform::TForm* form;
  TFileDrop* receiver;
  LONG_PTR original;
};

TEST_F(FileDropWin32, DropsReachOnDropWithTheirPathsInOrder) {
  receiver->SetEnableDrop(true);  // no drop control yet: nothing happens
  EXPECT_FALSE(receiver->EnableDrop());
  EXPECT_FALSE(accepting());

  std::vector<std::vector<std::string>> seen;
  receiver->OnDrop = [&](platform::TObject* sender) {
    EXPECT_EQ(sender, receiver);
    seen.push_back(receiver->Files());
  };
  receiver->SetDropControl(form);
  EXPECT_TRUE(receiver->EnableDrop());
  EXPECT_TRUE(accepting());
  EXPECT_NE(::GetWindowLongPtrA(window(), GWLP_WNDPROC), original);

  const std::string long_path = "C:\\" + std::string(200, 'l') + ".264";
  const std::vector<std::string> three = {"C:\\clips\\a.264", long_path, "C:\\caf\xe9\\b.264"};
  drop(three);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], three);
  EXPECT_EQ(receiver->FileCount(), 3);

  drop({"C:\\clips"});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], std::vector<std::string>{"C:\\clips"});
  EXPECT_EQ(receiver->FileCount(), 1);
}

TEST_F(FileDropWin32, HandlerFailureGoesToTheApplicationWithTheDropCollected) {
  std::vector<std::string> errors;
  platform::Application().OnException = [&](platform::TObject*, const std::exception& e) {
    errors.push_back(e.what());
  };
  receiver->SetDropControl(form);
  receiver->OnDrop = [](platform::TObject*) { throw platform::Exception("File access denied"); };
  drop({"C:\\a.264", "C:\\b.264"});
  platform::Application().OnException = nullptr;
  EXPECT_EQ(errors, std::vector<std::string>{"File access denied"});
  EXPECT_EQ(receiver->FileCount(), 2);
  EXPECT_EQ(receiver->Files().back(), "C:\\b.264");
  // The window goes on answering: its own procedure still gets other messages.
  EXPECT_TRUE(::IsWindow(window()));
  ::SetWindowTextA(window(), "still here");
  char text[16] = {};
  ::GetWindowTextA(window(), text, sizeof text);
  EXPECT_STREQ(text, "still here");
}

TEST_F(FileDropWin32, ReleasingTheControlGivesTheWindowBackAndStopsAccepting) {
  receiver->SetDropControl(form);
  const LONG_PTR hooked = ::GetWindowLongPtrA(window(), GWLP_WNDPROC);
  receiver->SetDropControl(form);  // the same control again: nothing happens
  EXPECT_EQ(::GetWindowLongPtrA(window(), GWLP_WNDPROC), hooked);

  receiver->SetDropControl(nullptr);
  EXPECT_EQ(::GetWindowLongPtrA(window(), GWLP_WNDPROC), original);
  EXPECT_FALSE(accepting());
  EXPECT_FALSE(receiver->EnableDrop());

  // Dropped while not hooked: the form's own procedure ignores it.
  int drops = 0;
  receiver->OnDrop = [&](platform::TObject*) { ++drops; };
  drop({"C:\\a.264"});
  EXPECT_EQ(drops, 0);
}

}  // namespace
