// The application object on Win32: the error box as the system shows it,
// the exception hook, activation of forms.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/application.hpp"
#include "platform/form.hpp"
#include "platform/main_thread.hpp"
#include "platform/memo.hpp"
#include "platform/win32/native.hpp"

#include "message_pump.hpp"
#include "system_text.hpp"

namespace {

using platform::win32::native;

// What the error box showed; filled by a timer that runs inside the box's own
// message loop, reads the box and presses OK, so that no test waits on it.
struct BoxSeen {
  std::string title;
  std::string text;
  bool icon = false;
  bool owner_disabled = false;
};
// At namespace scope because a timer callback gets no pointer of the caller's own to write
// through.
BoxSeen seen;
::HWND box_owner = nullptr;

// The box's icon and its text are both "Static" children, told apart by style; returning TRUE goes
// on to the next child.
BOOL CALLBACK read_static(::HWND child, LPARAM) {
  char text[256] = {};
  char window_class[32] = {};
  ::GetClassNameA(child, window_class, sizeof window_class);
  if (std::string(window_class) != "Static") return TRUE;
  // SS_ICON is 3, a type number in the low bits and not a flag: without the mask, a test of its
  // bits would also match SS_CENTER (1) or SS_RIGHT (2).
  if ((::GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
    seen.icon = true;
  } else if (::GetWindowTextA(child, text, sizeof text) > 0) {
    seen.text = text;
  }
  return TRUE;
}

// Looks for "#32770", the system's dialog class, among the thread's windows, so the form itself is
// passed over.
BOOL CALLBACK find_box(::HWND window, LPARAM) {
  char window_class[32] = {};
  ::GetClassNameA(window, window_class, sizeof window_class);
  if (std::string(window_class) != "#32770") return TRUE;
  char title[128] = {};
  ::GetWindowTextA(window, title, sizeof title);
  seen.title = title;
  ::EnumChildWindows(window, read_static, 0);
  // Read before OK is handled, since closing the box enables its owner again. OK is posted, not
  // sent, so the box closes only after this callback has returned.
  seen.owner_disabled = box_owner && !::IsWindowEnabled(box_owner);
  ::PostMessageA(window, WM_COMMAND, IDOK, 0);
  return FALSE;
}

void CALLBACK press_ok(::HWND, UINT, UINT_PTR timer, DWORD) {
  // FALSE from find_box makes the enumeration return zero: the box was found and the timer can
  // stop. Otherwise the next tick, 50 ms later, tries again.
  if (!::EnumThreadWindows(::GetCurrentThreadId(), find_box, 0)) ::KillTimer(nullptr, timer);
}

TEST(ErrorBox, MessageWithDotAndTheProgramTitle) {
  platform::TForm form;
  new platform::TMemo(&form, &form);
  form.Show();
  corvalin_test::pump_messages();
  box_owner = native(form.Handle());
  // A message ending in a letter gains a full stop; one ending in ")" is shown as it is.
  const struct {
    const char* message;
    const char* text;
  } rows[] = {
      {"Cannot open clipboard", "Cannot open clipboard."},
      {"List index out of bounds (0)", "List index out of bounds (0)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.message);
    // Emptied for each row, so a box that was not read fails the row instead of passing on the
    // last row's values.
    seen = {};
    // Set before ShowException, which does not return until the box closes. With no window given,
    // the system picks the timer's id.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, press_ok);
    platform::Application().ShowException(platform::Exception(row.message));
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(seen.text, row.text);
    EXPECT_EQ(seen.title, "Application_win32_test");
    EXPECT_TRUE(seen.icon);
    EXPECT_TRUE(seen.owner_disabled);
  }
  EXPECT_EQ(platform::Application().Title(), "Application_win32_test");
  EXPECT_TRUE(::IsWindowEnabled(native(form.Handle())));
}

// A message that names a file shows the name in any script.
std::string wide_box_text;

// Callbacks are functions of their own: a lambda does not convert to the
// 32-bit system's calling convention.
BOOL CALLBACK read_wide_static(::HWND child, LPARAM) {
  wchar_t text[256] = {};
  // The class is not checked here, so the button is kept out by its caption.
  if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON &&
      ::GetWindowTextW(child, text, 256) > 0 && std::wstring(text) != L"OK") {
    wide_box_text = corvalin_test::system_utf8(text);
  }
  return TRUE;
}

BOOL CALLBACK read_wide_box(::HWND window, LPARAM) {
  wchar_t window_class[32] = {};
  ::GetClassNameW(window, window_class, 32);
  if (std::wstring(window_class) != L"#32770") return TRUE;
  ::EnumChildWindows(window, read_wide_static, 0);
  ::PostMessageW(window, WM_COMMAND, IDOK, 0);
  return FALSE;
}

void CALLBACK close_wide_box(::HWND, UINT, UINT_PTR timer, DWORD) {
  if (!::EnumThreadWindows(::GetCurrentThreadId(), read_wide_box, 0)) ::KillTimer(nullptr, timer);
}

TEST(ErrorBox, ShowsAFileNameInAnyScript) {
  // A Cyrillic word and an emoji, which takes two UTF-16 units.
  const std::string message =
      "\xD0\x9A\xD0\xBB\xD0\xB8\xD0\xBF \xF0\x9F\x8E\xAC.264: File not found";
  wide_box_text.clear();
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, close_wide_box);
  platform::Application().ShowException(platform::Exception(message));
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(wide_box_text, message + ".");
}

TEST(ErrorBox, HookTakesExceptionsFromHandlersAndTheProgramGoesOn) {
  std::string got;
  platform::TObject* from = nullptr;
  // The hook holds references to this test's locals, so it has to be cleared before they go out of
  // scope.
  platform::Application().OnException = [&](platform::TObject* sender, const std::exception& e) {
    from = sender;
    got = e.what();
  };
  platform::TForm form;
  platform::Application().Dispatch(&form,
                                   [] { throw platform::Exception("Unable to insert a line"); });
  EXPECT_EQ(got, "Unable to insert a line");
  EXPECT_EQ(from, &form);
  // An int is no std::exception, so the hook is given one with a fixed text.
  platform::Application().Dispatch(&form, [] { throw 42; });
  EXPECT_EQ(got, "Unknown exception");
  platform::Application().OnException = nullptr;
}

TEST(Activation, OncePerArrivalFromNoWindowOrAnotherForm) {
  platform::TForm first;
  new platform::TMemo(&first, &first);
  int first_count = 0;
  first.OnActivate = [&](platform::TObject* sender) {
    EXPECT_EQ(sender, &first);
    ++first_count;
  };
  first.Show();
  corvalin_test::pump_messages();
  EXPECT_EQ(first_count, 1);

  // Leaving for another program and coming back: the system sends the same
  // messages, with a window that is none of ours.
  const ::HWND window = native(first.Handle());
  ::SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, 0);
  ::SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(first_count, 1);

  platform::TForm second;
  new platform::TMemo(&second, &second);
  second.Show();
  corvalin_test::pump_messages();
  ::SetActiveWindow(window);
  corvalin_test::pump_messages();
  // The second form had taken the activation, so coming back from it counts: 1 becomes 2.
  EXPECT_EQ(first_count, 2);
}

}  // namespace

namespace {

TEST(PostToMainThreadWin32, RunsOnTheWindowThreadInOrderAlsoInsideAnotherLoop) {
  (void)platform::Application();
  const DWORD window_thread = ::GetCurrentThreadId();
  std::vector<int> ran;
  bool all_on_window_thread = true;
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i) {
      // i is copied because the action runs after the loop has ended; ran needs no lock, as the
      // worker only posts.
      platform::PostToMainThread([&, i] {
        if (::GetCurrentThreadId() != window_thread) all_on_window_thread = false;
        ran.push_back(i);
      });
    }
  });
  worker.join();
  // Posting neither runs the action on the worker nor waits for it: a wait would have hung the
  // join.
  EXPECT_TRUE(ran.empty());
  // Any loop that dispatches messages runs them, as a message box's does.
  corvalin_test::pump_messages();
  ASSERT_EQ(ran.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
  EXPECT_TRUE(all_on_window_thread);
}

}  // namespace
