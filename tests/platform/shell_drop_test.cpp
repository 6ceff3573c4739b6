// The stand-in for shell drag-and-drop and window subclassing on Qt.
#include "platform/shell_drop.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <string>
#include <vector>

#include "platform/form.hpp"
#include "platform/memo.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/stand_in.hpp"
#include "platform/window_proc.hpp"
#include "qt_drop.hpp"

using namespace platform;

namespace {

// A window procedure that records what reaches it and answers with a result.
struct Recorder {
  std::vector<TMessage> messages;
  LRESULT answer = 0;
  // The lambda holds this, so a Recorder must stay where it was built. A copy would record into
  // the first object and free the same procedure twice.
  WNDPROC procedure = MakeObjectInstance([this](TMessage& m) {
    messages.push_back(m);
    m.Result = answer;
  });
  // A window must have its former procedure back before this runs, or it would go on calling a
  // freed one.
  ~Recorder() { FreeObjectInstance(procedure); }
};

}  // namespace

TEST(DragQueryFile, CountLengthAndCopy) {
  // The lengths are 10, 0 and 2 bytes. An empty path still counts as an item, so its length 0
  // looks the same as the answer for an index that does not exist.
  const HDROP drop = qt::make_drop({"/tmp/a.264", "", "/x"});
  char buffer[8];
  EXPECT_EQ(DragQueryFileA(drop, drop_query_count, nullptr, 0), 3u);
  EXPECT_EQ(DragQueryFileA(drop, drop_query_count, buffer, sizeof buffer), 3u);
  EXPECT_EQ(DragQueryFileA(drop, 0, nullptr, 0), 10u);
  // A size of 0 asks for the length even when a buffer is given.
  EXPECT_EQ(DragQueryFileA(drop, 0, buffer, 0), 10u);
  EXPECT_EQ(DragQueryFileA(drop, 1, nullptr, 0), 0u);
  EXPECT_EQ(DragQueryFileA(drop, 3, nullptr, 0), 0u) << "no such item";

  const struct {
    const char* name;
    UINT index;
    UINT size;
    // The result is the number of bytes copied without the closing zero, at most size - 1: the
    // 10-byte path in a size of 4 gives "/tm" and 3.
    UINT copied;
    std::string text;
  } cases[] = {
      {"fits", 2, 8, 2, "/x"},
      {"exactly its length + 1", 0, 8, 7, "/tmp/a."},
      {"cut to size - 1", 0, 4, 3, "/tm"},
      {"size 1 holds only the zero", 0, 1, 0, ""},
      {"empty path", 1, 8, 0, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The filler shows whether the closing zero is written: without it the string read back would
    // run on into the '#' bytes.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    EXPECT_EQ(DragQueryFileA(drop, row.index, buffer, row.size), row.copied);
    EXPECT_EQ(std::string(buffer), row.text);
  }
  // Compared with an earlier count and not with zero, so drops left alive elsewhere don't disturb
  // the check.
  const std::size_t before = qt::live_drops();
  DragFinish(drop);
  EXPECT_EQ(qt::live_drops(), before - 1);
}

TEST(WindowProc, MessagesGoToTheCurrentProcedure) {
  TForm form;
  const HWND window = form.Handle();
  EXPECT_EQ(form.Handle(), window);
  // Kept both to compare with and to put back at the end.
  const LONG_PTR original = GetWindowLongA(window, window_proc_index);
  EXPECT_NE(original, 0);
  EXPECT_EQ(SendMessageA(window, 0x0010, 1, 2), 0) << "the default procedure answers 0";

  Recorder recorder;
  recorder.answer = 7;
  // Setting a procedure returns the one it replaces, which a subclassing caller needs in order to
  // pass messages on.
  EXPECT_EQ(
      SetWindowLongA(window, window_proc_index, reinterpret_cast<LONG_PTR>(recorder.procedure)),
      original);
  // The negative value checks that LParam keeps its sign on the way to the procedure.
  EXPECT_EQ(SendMessageA(window, 0x0100, 3, -4), 7);
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_EQ(recorder.messages[0].Msg, 0x0100u);
  EXPECT_EQ(recorder.messages[0].WParam, 3u);
  EXPECT_EQ(recorder.messages[0].LParam, -4);
  // Calls the former procedure directly, past the recorder that is still installed. The last count
  // in this test, still 1, covers this call too.
  EXPECT_EQ(CallWindowProcA(reinterpret_cast<WNDPROC>(original), window, 0x0100, 0, 0), 0);

  // The recorder is declared after the form and so is destroyed first; the window must let go of
  // its procedure before that.
  SetWindowLongA(window, window_proc_index, original);
  EXPECT_EQ(SendMessageA(window, 0x0100, 0, 0), 0);
  EXPECT_EQ(recorder.messages.size(), 1u);
}

TEST(WindowProc, DefaultProcedureReleasesADropItIsGiven) {
  TForm form;
  const std::size_t before = qt::live_drops();
  const HDROP drop = qt::make_drop({"/tmp/a"});
  SendMessageA(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  // No DragFinish here: the default procedure ends the drop itself, so a procedure that handles
  // the message takes over that duty.
  EXPECT_EQ(qt::live_drops(), before);
}

TEST(WindowProc, AHandleOutlivingItsWindowFindsNothing) {
  HWND window = nullptr;
  {
    TForm form;
    window = form.Handle();
  }
  TForm next;
  // The second form is made after the first is gone, and still its handle must differ. Otherwise
  // the old handle would reach the new window.
  EXPECT_NE(next.Handle(), window);
  EXPECT_EQ(GetWindowLongA(window, window_proc_index), 0);
  EXPECT_EQ(SetWindowLongA(window, window_proc_index, 0), 0);
  EXPECT_EQ(SendMessageA(window, 0x0100, 0, 0), 0);
}

TEST(ShellDrop, FileManagerDropAnywhereOnTheFormReachesItsProcedure) {
  TForm form;
  TMemo memo(&form, &form);
  memo.SetAlign(TAlign::alClient);
  QWidget& window = *form.impl().widget;
  window.resize(300, 200);
  // The window has to be shown, since childAt in the drop helper finds visible children only.
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  std::vector<std::vector<std::string>> drops;
  WNDPROC receiver = MakeObjectInstance([&](TMessage& m) {
    // Once installed, the receiver gets the window's other messages as well.
    if (m.Msg != WM_DROPFILES) return;
    const auto drop = reinterpret_cast<HDROP>(m.WParam);
    std::vector<std::string> paths;
    for (UINT i = 0; i < DragQueryFileA(drop, drop_query_count, nullptr, 0); ++i) {
      // The length is asked first and comes without the closing zero, so the call below passes
      // size + 1. For "/tmp/a.264" that is 10 and 11, and the zero lands on the string's own
      // terminator.
      std::string path(DragQueryFileA(drop, i, nullptr, 0), '\0');
      DragQueryFileA(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
      paths.push_back(path);
    }
    // The paths are copied out before this, because the handle is no longer valid afterwards.
    DragFinish(drop);
    drops.push_back(paths);
  });
  const HWND handle = form.Handle();
  const LONG_PTR original = GetWindowLongA(handle, window_proc_index);
  SetWindowLongA(handle, window_proc_index, reinterpret_cast<LONG_PTR>(receiver));

  const auto files = test_support::uri_list("file:///tmp/a.264\r\nfile:///tmp/b%20c.265\r\n");
  // The memo fills the form, so this point lies on the memo and the drop has to find its way up to
  // the form.
  const QPoint on_memo(100, 100);
  EXPECT_FALSE(test_support::drop_on(&window, on_memo, *files)) << "not registered yet";
  EXPECT_EQ(memo.Text(), "") << "a pane takes no file names for text";

  DragAcceptFiles(handle, TRUE);
  EXPECT_TRUE(qt::accepts_drops(handle));
  ASSERT_TRUE(test_support::drop_on(&window, on_memo, *files));
  EXPECT_TRUE(drops.empty()) << "posted, as the shell posts it";
  // Delivers the posted message; until then the receiver has seen nothing.
  QCoreApplication::processEvents();
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0], (std::vector<std::string>{"/tmp/a.264", "/tmp/b c.265"}));

  const struct {
    const char* name;
    QByteArray uris;
    // Escapes become raw bytes with no change of encoding: %E9 gives the single byte E9, %C3%A9
    // the two bytes C3 A9. One local file is enough to leave the web links out.
    std::vector<std::string> paths;
  } cases[] = {
      {"bytes of another encoding", "file:///tmp/caf%E9.264\r\n", {"/tmp/caf\xE9.264"}},
      {"utf-8 bytes", "file:///tmp/caf%C3%A9.264", {"/tmp/caf\xC3\xA9.264"}},
      {"localhost and comments", "# from a file manager\r\nfile://localhost/tmp/x\r\n", {"/tmp/x"}},
      {"web links left out", "https://example.org/a.264\r\nfile:///tmp/y\r\n", {"/tmp/y"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    drops.clear();
    ASSERT_TRUE(test_support::drop_on(&window, on_memo, *test_support::uri_list(row.uris)));
    QCoreApplication::processEvents();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], row.paths);
  }
  // A link from a web browser, with no local file: its URL in place of a path.
  const struct {
    const char* name;
    QByteArray uris;
    // Unlike a path, a link keeps its escapes, so "%20" is not turned into a space.
    std::vector<std::string> links;
  } links[] = {
      {"one link", "https://example.org/a.264\r\n", {"https://example.org/a.264"}},
      // (Qt's drag data gives the scheme in small letters.)
      {"escapes kept, other schemes left out",
       "# a comment\r\nftp://example.org/b.264\r\nHTTP://example.org/c%20d.265?x=1",
       {"http://example.org/c%20d.265?x=1"}},
  };
  for (const auto& row : links) {
    SCOPED_TRACE(row.name);
    drops.clear();
    ASSERT_TRUE(test_support::drop_on(&window, on_memo, *test_support::uri_list(row.uris)));
    QCoreApplication::processEvents();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], row.links);
  }
  // The helper returns false, so the widget refused the drop and no message is due.
  EXPECT_FALSE(test_support::drop_on(&window, on_memo,
                                     *test_support::uri_list("ftp://example.org/a.264\r\n")))
      << "nothing local nor on the web, nothing dropped";

  DragAcceptFiles(handle, FALSE);
  EXPECT_FALSE(qt::accepts_drops(handle));
  // Still holds the last link from the rows above.
  drops.clear();
  EXPECT_FALSE(test_support::drop_on(&window, on_memo, *files));
  QCoreApplication::processEvents();
  EXPECT_TRUE(drops.empty());
  EXPECT_EQ(memo.Text(), "");
  // The window gets its former procedure back before the receiver is freed, since the form lives
  // on until the end of the test.
  SetWindowLongA(handle, window_proc_index, original);
  FreeObjectInstance(receiver);
}
