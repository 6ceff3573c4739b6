// The clipboard's CF_TEXT through the real clipboard, and the failure when
// another program holds it open.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/application.hpp"
#include "platform/clipboard.hpp"

#include "message_pump.hpp"

using namespace std::string_literals;

namespace {

// Holds the clipboard open from another thread, as another program would.
class ClipboardHolder {
 public:
  // Returns only after the thread has tried to open the clipboard, so opened() already has its
  // final value. The thread then keeps the clipboard until release_ is set, and closes it itself.
  ClipboardHolder()
      : thread_([this] {
          opened_ = ::OpenClipboard(nullptr) != 0;
          ready_ = true;
          while (!release_) std::this_thread::yield();
          if (opened_) ::CloseClipboard();
        }) {
    while (!ready_) std::this_thread::yield();
  }
  // Joining waits for the thread to close the clipboard, so it is free again when the holder's
  // scope ends.
  ~ClipboardHolder() {
    release_ = true;
    thread_.join();
  }
  ClipboardHolder(const ClipboardHolder&) = delete;
  ClipboardHolder& operator=(const ClipboardHolder&) = delete;
  bool opened() const { return opened_; }

 private:
  // The flags stand before thread_ because members are initialized in this order and the thread
  // uses them as soon as it starts.
  std::atomic<bool> ready_{false};
  std::atomic<bool> release_{false};
  std::atomic<bool> opened_{false};
  std::thread thread_;
};

// CF_TEXT ends at the first zero byte: of the seven bytes "a=1", 0, "b=2" only the first three
// come back. High bytes must return unchanged.
TEST(Clipboard, TextRoundTripsAsBytesUpToTheFirstZero) {
  const struct {
    const char* name;
    std::string set;
    std::string read;
  } rows[] = {
      {"settings", "x264 - core 164 - options: cabac=1 ref=3",
       "x264 - core 164 - options: cabac=1 ref=3"},
      {"line breaks and tabs", "a=1\r\nb\t2\r\n", "a=1\r\nb\t2\r\n"},
      {"high bytes", "x=\xe9\xfc\xff", "x=\xe9\xfc\xff"},
      {"cut at byte 0", "a=1"s + '\0' + "b=2", "a=1"},
      {"empty text", "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    platform::Clipboard().SetAsText(row.set);
    EXPECT_EQ(platform::Clipboard().AsText(), row.read);
  }
}

TEST(Clipboard, WithoutTextReadsEmpty) {
  platform::Clipboard().SetAsText("something");
  // Emptied through the system itself, so the clipboard holds no text format at all, unlike after
  // SetAsText with an empty string.
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  ::CloseClipboard();
  EXPECT_EQ(platform::Clipboard().AsText(), "");
}

TEST(Clipboard, HeldByAnotherProgramFailsAndKeepsTheContents) {
  platform::Clipboard().SetAsText("kept");
  {
    const ClipboardHolder holder;
    ASSERT_TRUE(holder.opened());
    // Reading comes first, then writing; each must throw while the holder has the clipboard.
    for (int write = 0; write < 2; ++write) {
      SCOPED_TRACE(write ? "write" : "read");
      try {
        if (write) {
          platform::Clipboard().SetAsText("lost");
        } else {
          (void)platform::Clipboard().AsText();
        }
        ADD_FAILURE() << "no failure";
      } catch (const platform::Exception& error) {
        EXPECT_STREQ(error.what(), "Cannot open clipboard");
      }
    }
  }
  // The holder is gone here, so reading works again and shows that the failed write left the old
  // text in place.
  EXPECT_EQ(platform::Clipboard().AsText(), "kept");
}

}  // namespace
