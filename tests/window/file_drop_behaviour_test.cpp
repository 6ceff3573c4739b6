// The drop receiver on a form of its own, on every backend: files dropped as
// the file manager drops them reach OnDrop, a failing handler reaches the
// application's error box, and a released window is given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/application.hpp"
#include "platform/form.hpp"
#include "platform/window_proc.hpp"
#include "ui/FileDrop.hpp"
#include "window_driver.hpp"

namespace {

namespace window = corvalin_test::window;
using Paths = std::vector<std::string>;

class FileDropBehaviour : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new platform::TForm();
    receiver = new TFileDrop(form);
    window::show(*form);
    original = procedure();
  }
  void TearDown() override {
    delete form;
    platform::Application().OnException = nullptr;
  }

  platform::LONG_PTR procedure() const {
    return platform::GetWindowLongA(form->Handle(), platform::window_proc_index);
  }

  platform::TForm* form = nullptr;
  TFileDrop* receiver = nullptr;
  platform::LONG_PTR original = 0;
};

TEST_F(FileDropBehaviour, DropsReachOnDropWithTheirPathsInOrder) {
  receiver->SetEnableDrop(true);  // no drop control yet: nothing happens
  EXPECT_FALSE(receiver->EnableDrop());
  EXPECT_FALSE(window::accepts_drops(*form));

  std::vector<Paths> seen;
  std::vector<int> counts;
  receiver->OnDrop = [&](platform::TObject* sender) {
    EXPECT_EQ(sender, receiver);
    seen.push_back(receiver->Files());
    counts.push_back(receiver->FileCount());
  };
  receiver->SetDropControl(form);
  EXPECT_TRUE(receiver->EnableDrop());
  EXPECT_TRUE(window::accepts_drops(*form));
  EXPECT_NE(procedure(), original);

  // A path longer than the first name buffer, one beyond ASCII (UTF-8, as
  // paths are on Windows too), and one twice.
  const Paths three = {window::system_path("/clips/a.264"),
                       window::system_path("/clips/" + std::string(200, 'l') + ".264"),
                       window::system_path("/caf\xC3\xA9/b.264"),
                       window::system_path("/clips/a.264")};
  window::drop_on(*form, three);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], three);
  EXPECT_EQ(counts[0], 4);

  window::drop_on(*form, {window::system_path("/clips")});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], Paths{window::system_path("/clips")});
  EXPECT_EQ(receiver->FileCount(), 1);
}

TEST_F(FileDropBehaviour, HandlerFailureGoesToTheApplicationWithTheDropCollected) {
  Paths errors;
  platform::Application().OnException = [&](platform::TObject*, const std::exception& e) {
    errors.push_back(e.what());
  };
  receiver->SetDropControl(form);
  receiver->OnDrop = [](platform::TObject*) { throw platform::Exception("File access denied"); };
  const Paths two = {window::system_path("/a.264"), window::system_path("/b.264")};
  window::drop_on(*form, two);
  EXPECT_EQ(errors, Paths{"File access denied"});
  EXPECT_EQ(receiver->Files(), two);
  EXPECT_EQ(receiver->FileCount(), 2);

  // The window goes on answering.
  form->SetCaption("still here");
  EXPECT_EQ(form->Caption(), "still here");
  receiver->OnDrop = nullptr;
  window::drop_on(*form, {window::system_path("/c.264")});
  EXPECT_EQ(receiver->FileCount(), 1);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(FileDropBehaviour, ReleasingTheControlGivesTheWindowBackAndStopsAccepting) {
  receiver->SetDropControl(form);
  const platform::LONG_PTR hooked = procedure();
  receiver->SetDropControl(form);  // the same control again: nothing happens
  EXPECT_EQ(procedure(), hooked);

  receiver->SetDropControl(nullptr);
  EXPECT_EQ(procedure(), original);
  EXPECT_FALSE(window::accepts_drops(*form));
  EXPECT_FALSE(receiver->EnableDrop());

  // Dropped while not hooked: nothing reaches the receiver.
  int drops = 0;
  receiver->OnDrop = [&](platform::TObject*) { ++drops; };
  window::drop_on(*form, {window::system_path("/a.264")});
  EXPECT_EQ(drops, 0);
  EXPECT_EQ(receiver->FileCount(), 0);
}

}  // namespace
