// Subclassing through the platform names on the real window procedures, the
// shell drop calls on a real drop handle, and exceptions at the boundary with
// the system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/application.hpp"
#include "platform/form.hpp"
#include "platform/shell_drop.hpp"
#include "platform/win32/native.hpp"
#include "platform/window_proc.hpp"

#include "drop_files.hpp"
#include "message_pump.hpp"

namespace {

using platform::win32::native;

// A window whose own procedure records what reaches it and answers 7.
struct Recorded {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};
// Shared by all tests because a window procedure has no object to keep state in; a test clears it
// before the messages it counts.
std::vector<Recorded> reached;

LRESULT CALLBACK recording_proc(::HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Lower messages are the system's own, such as those for creating and destroying the window.
  // They need the default handling and would upset the counts that tests check.
  if (message >= WM_USER) {
    reached.push_back({message, wparam, lparam});
    return 7;
  }
  return ::DefWindowProcA(window, message, wparam, lparam);
}

::HWND recording_window() {
  // A class name can be registered only once per process and module, so the static makes later
  // calls reuse the first registration.
  static const bool registered = [] {
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = recording_proc;
    window_class.hInstance = ::GetModuleHandleA(nullptr);
    window_class.lpszClassName = "Recording";
    return ::RegisterClassA(&window_class) != 0;
  }();
  EXPECT_TRUE(registered);
  return ::CreateWindowExA(0, "Recording", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                           nullptr, ::GetModuleHandleA(nullptr), nullptr);
}

// A method bound as the window's procedure that passes everything on.
class Subclass {
 public:
  explicit Subclass(::HWND window) : window_(reinterpret_cast<platform::HWND>(window)) {
    // The callback holds `this`, so the object has to stay at its address for as long as the
    // procedure is installed.
    instance_ = platform::MakeObjectInstance([this](platform::TMessage& m) { WndProc(m); });
    // Read before it is replaced, since this value is needed both to pass messages on and to
    // restore the window.
    former_ = platform::GetWindowLongA(window_, -4);
    platform::SetWindowLongA(window_, -4, reinterpret_cast<platform::LONG_PTR>(instance_));
  }
  ~Subclass() {
    // The window gets its former procedure back before the instance is freed; the other way round
    // it would briefly point at a freed one.
    platform::SetWindowLongA(window_, -4, former_);
    platform::FreeObjectInstance(instance_);
  }
  // A copy would restore the procedure and free the same instance a second time.
  Subclass(const Subclass&) = delete;
  Subclass& operator=(const Subclass&) = delete;

  // Runs before the former procedure and may be left empty. A nonzero Result set here keeps the
  // message from being passed on.
  std::function<void(platform::TMessage&)> on_message;

 private:
  void WndProc(platform::TMessage& m) {
    if (on_message) on_message(m);
    if (m.Result == 0) {
      // The stored value may be a handle rather than a plain function address, which is why it is
      // called through CallWindowProcA and not directly.
      m.Result = platform::CallWindowProcA(reinterpret_cast<platform::WNDPROC>(former_), window_,
                                           m.Msg, m.WParam, m.LParam);
    }
  }

  platform::HWND window_;
  platform::WNDPROC instance_;
  platform::LONG_PTR former_;
};

TEST(WindowProc, SubclassPassesMessagesOnUnchangedAndReturnsTheirResult) {
  const ::HWND window = recording_window();
  // Kept to show that the window has a different procedure inside the block and this one again
  // after the destructor has run.
  const auto original = ::GetWindowLongPtrA(window, GWLP_WNDPROC);
  {
    Subclass subclass(window);
    EXPECT_NE(::GetWindowLongPtrA(window, GWLP_WNDPROC), original);
    reached.clear();
    EXPECT_EQ(::SendMessageA(window, WM_USER + 1, 11, -12), 7);
    // All bits set in both parameters would reveal any narrowing or lost sign on the way through.
    EXPECT_EQ(platform::SendMessageA(reinterpret_cast<platform::HWND>(window), WM_USER + 2,
                                     ~WPARAM{0}, LPARAM{-1}),
              7);
    ASSERT_EQ(reached.size(), 2u);
    EXPECT_EQ(reached[0].message, WM_USER + 1u);
    EXPECT_EQ(reached[0].wparam, 11u);
    EXPECT_EQ(reached[0].lparam, -12);
    EXPECT_EQ(reached[1].wparam, ~WPARAM{0});
    EXPECT_EQ(reached[1].lparam, -1);
  }
  EXPECT_EQ(::GetWindowLongPtrA(window, GWLP_WNDPROC), original);
  ::DestroyWindow(window);
}

TEST(WindowProc, ExceptionGoesToTheSendersCallerOrToTheApplication) {
  const ::HWND window = recording_window();
  Subclass subclass(window);
  subclass.on_message = [](platform::TMessage& m) {
    // Throws before the message is passed on, so the recording procedure never sees this one.
    if (m.Msg == WM_USER + 5) throw platform::Exception("File not found");
  };
  try {
    platform::SendMessageA(reinterpret_cast<platform::HWND>(window), WM_USER + 5, 0, 0);
    ADD_FAILURE() << "nothing thrown";
  } catch (const platform::Exception& error) {
    EXPECT_STREQ(error.what(), "File not found");
  }

  // Delivered by the message loop: the application's handler gets it, and
  // the loop goes on with the next message.
  std::vector<std::string> handled;
  // The handler refers to the local `handled`, so it is removed again once the messages are
  // pumped.
  platform::Application().OnException = [&](platform::TObject*, const std::exception& e) {
    handled.push_back(e.what());
  };
  reached.clear();
  ::PostMessageA(window, WM_USER + 5, 0, 0);
  ::PostMessageA(window, WM_USER + 6, 0, 0);
  corvalin_test::pump_messages();
  platform::Application().OnException = nullptr;
  EXPECT_EQ(handled, std::vector<std::string>{"File not found"});
  // Only the second message got through: the first threw in the subclass, and the loop still
  // delivered the one after it.
  ASSERT_EQ(reached.size(), 1u);
  EXPECT_EQ(reached[0].message, WM_USER + 6u);
  ::DestroyWindow(window);
}

TEST(ShellDrop, RealDropHandleGivesCountLengthsAndPaths) {
  platform::TForm form;
  const ::HWND window = native(form.Handle());
  // Declared after the form, so it is destroyed first and restores the procedure while the form
  // still exists.
  Subclass subclass(window);
  // Paths beyond ASCII are UTF-8, on Windows too.
  const std::vector<std::string> paths = {"C:\\clips\\a.264",
                                          std::string("Z:\\") + std::string(200, 'x') + ".265",
                                          "C:\\caf\xC3\xA9\\b.264", "C:\\folder"};
  std::vector<std::string> got;
  std::vector<UINT> lengths;
  UINT count = 0;
  subclass.on_message = [&](platform::TMessage& m) {
    if (m.Msg != WM_DROPFILES) return;  // the system's macro hides platform::WM_DROPFILES here
    const auto drop = reinterpret_cast<platform::HDROP>(m.WParam);
    count = platform::DragQueryFileA(drop, platform::drop_query_count, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      // With no buffer the call gives the length in bytes without the ending 0. "C:\clips\a.264"
      // gives 14, so the buffer below has 15.
      const UINT length = platform::DragQueryFileA(drop, i, nullptr, 0);
      lengths.push_back(length);
      std::string buffer(length + 1, '?');
      EXPECT_EQ(platform::DragQueryFileA(drop, i, buffer.data(), length + 1), length);
      // Reading up to the first 0 drops the extra byte, and a missing terminator would leave a '?'
      // that fails the comparison with `paths`.
      got.push_back(buffer.c_str());
      // A short buffer takes size - 1 bytes and a 0.
      char short_buffer[4] = {'?', '?', '?', '?'};
      platform::DragQueryFileA(drop, i, short_buffer, 4);
      EXPECT_EQ(std::string(short_buffer), paths[i].substr(0, 3));
    }
    // Releases the drop handle, so everything has to be read from it before this.
    platform::DragFinish(drop);
    m.Result = 1;  // handled, not passed on
  };
  platform::DragAcceptFiles(form.Handle(), 1);
  EXPECT_TRUE(::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  // The drop is only posted here; the handler above runs during the pumping, and its results are
  // checked after that.
  corvalin_test::post_drop(window, paths);
  corvalin_test::pump_messages();
  EXPECT_EQ(count, paths.size());
  EXPECT_EQ(got, paths);
  // The long path has 3 + 200 + 4 = 207 bytes.
  EXPECT_EQ(lengths[1], paths[1].size());
  platform::DragAcceptFiles(form.Handle(), 0);
  EXPECT_FALSE(::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

}  // namespace
