#include "ui/FileDrop.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../platform/qt_drop.hpp"
#include "platform/application.hpp"
#include "platform/form.hpp"
#include "platform/list_box.hpp"
#include "platform/memo.hpp"
#include "platform/panel.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/stand_in.hpp"
#include "platform/shell_drop.hpp"
#include "platform/window_proc.hpp"

using namespace platform;

namespace {

// The window's own procedure, installed before the receiver hooks it: records
// what reaches it and answers with a result of its own.
struct FormerProcedure {
  std::vector<TMessage> messages;
  WNDPROC procedure = MakeObjectInstance([this](TMessage& m) {
    messages.push_back(m);
    // Differs from the receiver's own answer, which is 0, so the result tells who handled a
    // message.
    m.Result = 0x5A5A;
  });
  ~FormerProcedure() { FreeObjectInstance(procedure); }
};

class FileDrop : public testing::Test {
 protected:
  FileDrop() {
    SetWindowLongA(window(), window_proc_index, reinterpret_cast<LONG_PTR>(former.procedure));
    fd->OnDrop = [this](TObject* sender) {
      EXPECT_EQ(sender, fd);
      drops.push_back(fd->Files());
      counts.push_back(fd->FileCount());
    };
  }

  HWND window() { return form.Handle(); }
  LONG_PTR procedure() { return GetWindowLongA(window(), window_proc_index); }
  LRESULT drop(std::vector<std::string> paths) {
    return SendMessageA(window(), WM_DROPFILES,
                        reinterpret_cast<WPARAM>(qt::make_drop(std::move(paths))), 0);
  }

  FormerProcedure former;  // outlives the form and the receiver
  TForm form;
  // The form is its owner and deletes it, so the fixture has no delete; a test that deletes it
  // earlier also clears this pointer.
  TFileDrop* fd = new TFileDrop(&form);
  std::vector<std::vector<std::string>> drops;
  std::vector<int> counts;
};

}  // namespace

TEST_F(FileDrop, StartsEmptyAndUnattached) {
  EXPECT_TRUE(fd->Files().empty());
  EXPECT_EQ(fd->FileCount(), 0);
  EXPECT_FALSE(fd->EnableDrop());
  EXPECT_EQ(fd->DropControl(), nullptr);
  EXPECT_EQ(procedure(), reinterpret_cast<LONG_PTR>(former.procedure));
}

TEST_F(FileDrop, EnableDropWithoutControlChangesNothingUntilAControlComes) {
  const int calls = qt::drag_accept_calls();
  // There is no window to register yet, so no accept call is made and the property still reads
  // false.
  fd->SetEnableDrop(true);
  EXPECT_FALSE(fd->EnableDrop());
  EXPECT_EQ(qt::drag_accept_calls(), calls);

  // Setting the control hooks the window and makes it accept drops in one step.
  fd->SetDropControl(&form);
  EXPECT_EQ(fd->DropControl(), &form);
  EXPECT_TRUE(fd->EnableDrop());
  EXPECT_TRUE(qt::accepts_drops(window()));
  EXPECT_NE(procedure(), reinterpret_cast<LONG_PTR>(former.procedure));
}

TEST_F(FileDrop, DropsReplaceEachOther) {
  fd->SetDropControl(&form);
  const std::size_t live = qt::live_drops();
  const std::vector<std::string> three{"/clips/b.264", "/clips/a.264", "/clips/b.264"};
  // The answer is 0 and not 0x5A5A: the receiver handles the drop itself.
  EXPECT_EQ(drop(three), 0);
  EXPECT_EQ(drop({"/clips/c.265"}), 0);
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[0], three) << "in the order reported, duplicates kept";
  EXPECT_EQ(counts[0], 3);
  EXPECT_EQ(drops[1], (std::vector<std::string>{"/clips/c.265"}));
  EXPECT_EQ(fd->FileCount(), 1);
  EXPECT_EQ(qt::live_drops(), live) << "every drop handle released";
  EXPECT_TRUE(former.messages.empty()) << "WM_DROPFILES is not passed on";
}

TEST_F(FileDrop, NameBufferGrowsToExactlyTheNeededSizeAndNeverShrinksWithinADrop) {
  fd->SetDropControl(&form);
  std::vector<qt::DropQuery> queries;
  qt::set_drop_query_log(&queries);
  // The lengths lie around the first buffer size of 128: a name of 127 bytes just fits with its
  // zero, one of 128 does not.
  const std::vector<std::string> paths{std::string(127, 'a'), std::string(128, 'b'),
                                       std::string(300, 'c'), "/d", std::string(200, 'e')};
  drop(paths);
  drop({"/f"});
  // The log points at a local vector, so it is switched off before that vector goes.
  qt::set_drop_query_log(nullptr);

  std::vector<UINT> copies;
  for (const auto& query : queries) {
    // Leaves out the queries for the count and those for a length, which pass no buffer; the
    // copies remain.
    if (query.with_buffer && query.index != drop_query_count) copies.push_back(query.size);
  }
  // 127 + 1 fits in 128, then 128 + 1 and 300 + 1 make it grow. The names of 2 and 200 bytes reuse
  // the 301, and the next drop starts at 128 again.
  EXPECT_EQ(copies, (std::vector<UINT>{128, 129, 301, 301, 301, 128}));
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[0], paths);
}

TEST_F(FileDrop, WithoutHandlerTheDropIsCollectedAndReleased) {
  fd->OnDrop = nullptr;
  fd->SetDropControl(&form);
  const std::size_t live = qt::live_drops();
  drop({"/a", "/b"});
  // Files() is filled whether or not anyone listens, so it can also be read after the drop.
  EXPECT_EQ(fd->Files(), (std::vector<std::string>{"/a", "/b"}));
  EXPECT_EQ(fd->FileCount(), 2);
  EXPECT_EQ(qt::live_drops(), live);
}

TEST_F(FileDrop, AFailingHandlerFindsTheDropCollectedAndReleased) {
  fd->SetDropControl(&form);
  fd->OnDrop = [](TObject*) { throw std::runtime_error("File not found"); };
  const std::size_t live = qt::live_drops();
  EXPECT_THROW(drop({"/gone.264"}), std::runtime_error) << "the window procedure catches nothing";
  EXPECT_EQ(fd->Files(), (std::vector<std::string>{"/gone.264"}));
  EXPECT_EQ(fd->FileCount(), 1);
  // The handle must be released even though the handler throws, or each failing drop would leave
  // one behind.
  EXPECT_EQ(qt::live_drops(), live);
}

TEST_F(FileDrop, OtherMessagesReachTheFormerProcedureUnchanged) {
  fd->SetDropControl(&form);
  const struct {
    const char* name;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
  } cases[] = {
      {"paint", 0x000F, 0, 0},
      {"key down", 0x0100, 0x41, 0x1E0001},
      {"negative lparam", 0x0200, 1, -1},
      {"drop query neighbour", WM_DROPFILES + 1, 7, 8},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    former.messages.clear();
    // The former procedure's result has to come back as well as the message going in; the row with
    // -1 shows that the sign of lparam survives.
    EXPECT_EQ(SendMessageA(window(), row.message, row.wparam, row.lparam), 0x5A5A);
    ASSERT_EQ(former.messages.size(), 1u);
    EXPECT_EQ(former.messages[0].Msg, row.message);
    EXPECT_EQ(former.messages[0].WParam, row.wparam);
    EXPECT_EQ(former.messages[0].LParam, row.lparam);
  }
}

TEST_F(FileDrop, ADropWhileNotAcceptingIsCollectedAllTheSame) {
  fd->SetDropControl(&form);
  // This ends the registration only. The hook stays, so a drop message that still arrives is
  // collected and answered with 0.
  fd->SetEnableDrop(false);
  EXPECT_FALSE(fd->EnableDrop());
  EXPECT_FALSE(qt::accepts_drops(window()));
  EXPECT_EQ(drop({"/x"}), 0);
  EXPECT_EQ(fd->FileCount(), 1);
  fd->SetEnableDrop(true);
  EXPECT_TRUE(qt::accepts_drops(window()));
}

TEST_F(FileDrop, WritingTheSameControlAgainChangesNothing) {
  fd->SetDropControl(&form);
  const LONG_PTR hooked = procedure();
  const int calls = qt::drag_accept_calls();
  // Hooking a second time would save the receiver's own procedure as the former one, and passing a
  // message on would then lead back to itself.
  fd->SetDropControl(&form);
  EXPECT_EQ(procedure(), hooked);
  EXPECT_EQ(qt::drag_accept_calls(), calls);
  drop({"/once"});
  EXPECT_EQ(drops.size(), 1u);
}

TEST_F(FileDrop, ReleasingGivesTheWindowBackAndDestructionRestoresNothingTwice) {
  fd->SetDropControl(&form);
  fd->SetDropControl(nullptr);
  EXPECT_EQ(fd->DropControl(), nullptr);
  EXPECT_FALSE(fd->EnableDrop());
  EXPECT_FALSE(qt::accepts_drops(window()));
  EXPECT_EQ(procedure(), reinterpret_cast<LONG_PTR>(former.procedure));

  FormerProcedure later;  // someone else subclasses the window afterwards
  SetWindowLongA(window(), window_proc_index, reinterpret_cast<LONG_PTR>(later.procedure));
  const int calls = qt::drag_accept_calls();
  fd->SetEnableDrop(true);  // Released: nothing happens
  EXPECT_FALSE(fd->EnableDrop());
  delete fd;
  fd = nullptr;
  EXPECT_EQ(procedure(), reinterpret_cast<LONG_PTR>(later.procedure));
  EXPECT_EQ(qt::drag_accept_calls(), calls);
  SetWindowLongA(window(), window_proc_index, reinterpret_cast<LONG_PTR>(former.procedure));
}

TEST_F(FileDrop, DestructionWhileHookedRestoresTheWindow) {
  fd->SetDropControl(&form);
  delete fd;
  fd = nullptr;
  // No release came first here, so the destructor has to do both: restore the procedure and end
  // the registration.
  EXPECT_EQ(procedure(), reinterpret_cast<LONG_PTR>(former.procedure));
  EXPECT_FALSE(qt::accepts_drops(window()));
}

TEST_F(FileDrop, MovingToAnotherControlLeavesNothingInTheFormerWindow) {
  TForm other;
  const LONG_PTR others_own = GetWindowLongA(other.Handle(), window_proc_index);
  fd->SetDropControl(&form);
  fd->SetDropControl(&other);
  EXPECT_EQ(procedure(), reinterpret_cast<LONG_PTR>(former.procedure));
  EXPECT_FALSE(qt::accepts_drops(window()));
  EXPECT_TRUE(qt::accepts_drops(other.Handle()));
  EXPECT_TRUE(fd->EnableDrop());
  EXPECT_NE(GetWindowLongA(other.Handle(), window_proc_index), others_own);

  drop({"/to-the-former"});
  EXPECT_TRUE(drops.empty());
  EXPECT_EQ(former.messages.size(), 1u);
  DragFinish(reinterpret_cast<HDROP>(former.messages[0].WParam));
  SendMessageA(other.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(qt::make_drop({"/new"})), 0);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0], (std::vector<std::string>{"/new"}));

  fd->SetDropControl(nullptr);
  EXPECT_EQ(GetWindowLongA(other.Handle(), window_proc_index), others_own);
}

// The main window's set-up: the receiver owned by the window, files dropped
// from a file manager anywhere on it, the panes included.
TEST(FileDropOnQt, FileManagerDropReachesOnDropWithTheBytesOfEachPath) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Gives the path as the bytes the file system uses, since the comparison below is made byte by
  // byte.
  const QByteArray base = QFile::encodeName(folder.path());
  const std::string dir(base.constData(), static_cast<std::size_t>(base.size()));

  // Made with new because the test deletes the form itself and then looks at its handle.
  auto* form = new TForm;
  auto* fd = new TFileDrop(form);
  auto* memo = new TMemo(form, form);
  auto* panel = new TPanel(form, form);
  auto* list = new TListBox(form, panel);
  memo->SetAlign(TAlign::alClient);
  panel->SetAlign(TAlign::alRight);
  panel->SetWidth(133);
  list->SetAlign(TAlign::alClient);
  // Has no effect yet, as there is no control; SetDropControl below starts the accepting.
  fd->SetEnableDrop(true);
  std::vector<std::string> files;
  int count = 0;
  fd->OnDrop = [&](TObject*) {
    files = fd->Files();
    count = fd->FileCount();
  };
  fd->SetDropControl(form);
  QWidget& window = *form->impl().widget;
  window.resize(497, 268);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  // Longer than the first name buffer of 128, so the growing is exercised on this way too.
  const std::string long_name = dir + "/" + std::string(140, 'n') + ".264";
  // The second path mixes a lone 0xE9, which is not valid UTF-8, with the valid pair C3 A9; the
  // third is a folder, reported like a file.
  const std::vector<std::string> expected{long_name, dir + "/caf\xE9 \xC3\xA9.265", dir};
  QByteArray uris;
  for (const auto& path : expected) {
    // The slash is kept as it is so that the path stays a path; the space and the high bytes
    // become %20, %E9 and so on.
    uris += "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n";
  }
  ASSERT_GE(long_name.size(), 128u);

  const struct {
    const char* name;
    // The panel takes the right 133 of 497, from x = 364, so x = 100 lies on the memo and x = 440
    // on the list.
    QPoint at;
  } places[] = {
      {"left pane", QPoint(100, 100)},
      {"right pane", QPoint(440, 100)},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    // Emptied so that the second place cannot pass with the paths of the first.
    files.clear();
    ASSERT_TRUE(test_support::drop_on(&window, place.at, *test_support::uri_list(uris)));
    QCoreApplication::processEvents();
    EXPECT_EQ(files, expected);
    EXPECT_EQ(count, 3);
  }
  // Both panes could be under the pointer, yet neither may take the names as its own content.
  EXPECT_EQ(memo->Text(), "");
  EXPECT_EQ(list->Count(), 0);

  std::string reported;
  // A posted message is handled inside the event loop, so the handler's exception ends up in this
  // hook instead of leaving processEvents. The hook refers to a local string and is cleared soon
  // after.
  Application().OnException = [&](TObject*, const std::exception& e) { reported = e.what(); };
  fd->OnDrop = [](TObject*) { throw std::runtime_error("File access denied"); };
  const std::size_t live = qt::live_drops();
  ASSERT_TRUE(test_support::drop_on(&window, QPoint(5, 5), *test_support::uri_list(uris)));
  QCoreApplication::processEvents();
  Application().OnException = nullptr;
  EXPECT_EQ(reported, "File access denied");
  // The failing handler changes neither the collected paths nor the release of the handle.
  EXPECT_EQ(fd->FileCount(), 3);
  EXPECT_EQ(qt::live_drops(), live);

  // Taken before the delete, since the form cannot be asked for it afterwards.
  const HWND handle = form->Handle();
  delete form;  // the receiver goes with the window, before it
  EXPECT_FALSE(qt::accepts_drops(handle));
}
