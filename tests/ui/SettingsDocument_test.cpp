// The window's document without a window: loads of files, URLs and pastes
// through injected sources, the changes its views are told of, and the work
// it hands to its job runner, whose results reach "the window's thread" here
// through a queue the test runs itself.
#include "ui/SettingsDocument.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ui/NamedSource.hpp"

using namespace std::string_literals;
using Change = SettingsDocument::Change;
using Texts = std::vector<std::string>;

namespace {

// A fixture's path as the system writes it.
std::string fixture(const std::string& name) {
  return (std::filesystem::path(CORVALIN_FIXTURES) / name).make_preferred().string();
}

// The window's message queue, run by the test on its own thread.
class Queue {
 public:
  JobRunner::Post Post() {
    return [this](std::function<void()> callback) {
      const std::lock_guard lock(mutex_);
      callbacks_.push_back(std::move(callback));
    };
  }
  // Runs what is queued until done() holds or ten seconds pass.
  bool RunUntil(const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      std::deque<std::function<void()>> ready;
      {
        const std::lock_guard lock(mutex_);
        ready.swap(callbacks_);
      }
      for (auto& callback : ready) callback();
      if (ready.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Runs what the workers have queued by now, after a moment for them.
  void Drain() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::deque<std::function<void()>> ready;
    {
      const std::lock_guard lock(mutex_);
      ready.swap(callbacks_);
    }
    for (auto& callback : ready) callback();
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> callbacks_;
};

// A URL source that holds every read until the test lets it go or the read
// is stopped; "http://host/fail" fails once let go.
class HeldUrls {
 public:
  corvalin::LoadedSettings Load(const std::string& url, std::stop_token stop) {
    std::unique_lock lock(mutex_);
    ++started_;
    changed_.notify_all();
    // Looked at every few milliseconds: a wait woken by the stop request
    // itself is not to be relied on in every runtime.
    while (!released_ && !stop.stop_requested()) {
      released_changed_.wait_for(lock, std::chrono::milliseconds(5));
    }
    if (stop.stop_requested()) {
      ++stopped_;
      throw std::runtime_error("stopped");
    }
    if (url.ends_with("/fail")) throw std::runtime_error("HTTP 404 Not Found");
    return corvalin::load_paste("url=1 from=" + url.substr(url.rfind('/') + 1));
  }
  void WaitStarted(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_ >= count; });
  }
  void Release() {
    {
      const std::lock_guard lock(mutex_);
      released_ = true;
    }
    released_changed_.notify_all();
  }
  int Stopped() {
    const std::lock_guard lock(mutex_);
    return stopped_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::condition_variable released_changed_;
  int started_ = 0;
  int stopped_ = 0;
  bool released_ = false;
};

class SettingsDocumentTest : public ::testing::Test {
 protected:
  SettingsDocumentTest() {
    document.Subscribe([this](Change change) {
      changes.push_back(change);
      if (change == Change::releasing) held_before_release = document.Generation();
    });
  }

  std::unique_ptr<SettingsDocument> Make() {
    return std::make_unique<SettingsDocument>(SettingsDocument::Services{
        .load =
            [this](const std::string& name, bool sorted, std::stop_token stop) {
              if (name.starts_with("http://")) return urls.Load(name, stop);
              return LoadNamed(name, sorted);
            },
        .clipboard = [this] { return clipboard; },
        .post = queue.Post()});
  }
  void SetClipboard(const std::string& text) {
    clipboard = platform::TClipboardText{text.size(), [text] { return text; }};
  }
  [[nodiscard]] Texts Entries() const { return document.Loaded().entry_strings(); }
  bool Settled() {
    return queue.RunUntil([this] { return !document.Loading(); });
  }

  Queue queue;
  HeldUrls urls;
  std::optional<platform::TClipboardText> clipboard;
  // Declared after what its services use, so that it goes first.
  std::unique_ptr<SettingsDocument> owned = Make();
  SettingsDocument& document = *owned;
  std::vector<Change> changes;
  unsigned held_before_release = 0;
};

std::string scratch_stream(const std::string& name, const std::string& settings) {
  const auto path = std::filesystem::temp_directory_path() / ("corvalin-document-" + name);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(107, 'x') << settings;
  return path.string();
}

}  // namespace

TEST_F(SettingsDocumentTest, StartsEmptyAsAPasteWouldReload) {
  EXPECT_EQ(document.Loaded().entry_count(), 0u);
  EXPECT_EQ(document.ShownName(), "");
  EXPECT_EQ(document.LoadOrigin(), SettingsDocument::Origin::paste);
  EXPECT_EQ(document.Generation(), 0u);
  // Reload before any load reads the clipboard.
  SetClipboard("b=2 a=1");
  document.Reload();
  EXPECT_EQ(Entries(), (Texts{"b=2 ", "a=1 "}));
  EXPECT_EQ(document.ShownName(), "pasted text");
}

TEST_F(SettingsDocumentTest, LoadsAFileAndTellsItsViews) {
  document.Open(fixture("x264-medium.264"));
  EXPECT_EQ(document.ShownName(), "x264-medium.264");
  EXPECT_EQ(document.LoadOrigin(), SettingsDocument::Origin::file);
  EXPECT_EQ(document.Loaded().entry_count(), 47u);
  EXPECT_EQ(document.Generation(), 1u);
  EXPECT_EQ(document.Status(), "x264 preset medium, 0 changed");
  // The views let go of the old entries before they change.
  EXPECT_EQ(changes, (std::vector<Change>{Change::releasing, Change::loaded}));
  EXPECT_EQ(held_before_release, 0u);
  EXPECT_EQ(document.TakeDisplay().rfind("cabac=1 ref=3 ", 0), 0u);
}

TEST_F(SettingsDocumentTest, ReloadReadsTheFileAfreshAndSortListsAndReloads) {
  const std::string path = scratch_stream("reload.264", "x264 - options: b=2 a=1\x80");
  document.Open(path);
  EXPECT_EQ(Entries(), (Texts{"b=2 ", "a=1 "}));
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      << std::string(107, 'x') << "x264 - options: c=3 b=2\x80";
  document.Reload();
  EXPECT_EQ(Entries(), (Texts{"c=3 ", "b=2 "}));
  EXPECT_EQ(document.Generation(), 2u);

  // Sorted: the shown entries first, then the file read again. Gone, the
  // file leaves the entries in their new order.
  std::filesystem::remove(path);
  changes.clear();
  EXPECT_THROW(document.Sort(true), std::exception);
  EXPECT_TRUE(document.Sorted());
  EXPECT_EQ(Entries(), (Texts{"b=2 ", "c=3 "}));
  EXPECT_EQ(changes, (std::vector<Change>{Change::releasing, Change::relisted, Change::status}));
  EXPECT_EQ(document.Status(), "Could not read corvalin-document-reload.264: File not found");
  EXPECT_EQ(document.ShownName(), "corvalin-document-reload.264");
}

TEST_F(SettingsDocumentTest, TheStatusLineSaysHowMuchOfACutTextIsNotShown) {
  std::string options = "x264 - options:";
  while (options.size() < 65536 + 40) options += " a=1";
  options.resize(65536 + 40);
  const std::string path = scratch_stream("cut.264", options + "\x80");
  document.Open(path);
  // Behind what the status line says of any file.
  const std::string said =
      " - settings text of corvalin-document-cut.264 cut at 65536 bytes (40 bytes not shown)";
  EXPECT_TRUE(document.Status().ends_with(said)) << document.Status();
  std::filesystem::remove(path);
}

// What failed is said; what is shown, and under which name, stays.
TEST_F(SettingsDocumentTest, AFailedLoadChangesNothingShown) {
  const struct {
    const char* name;
    std::function<void(SettingsDocument&)> load;
    std::string status;
  } cases[] = {
      {"missing file",
       [](SettingsDocument& d) { EXPECT_THROW(d.Open(fixture("none.264")), std::exception); },
       "Could not read none.264: File not found"},
      {"clipboard without text",
       [this](SettingsDocument& d) {
         clipboard.reset();
         d.Paste();
       },
       "Nothing pasted: the clipboard holds no text"},
      {"failing URL",
       [this](SettingsDocument& d) {
         urls.Release();
         d.Open("http://user:pw@host/fail");
         EXPECT_THROW(Settled(), std::runtime_error);
       },
       "Could not read fail: HTTP 404 Not Found"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    document.Open(fixture("x264-medium.264"));
    const unsigned generation = document.Generation();
    changes.clear();
    row.load(document);
    EXPECT_EQ(document.Status(), row.status);
    EXPECT_EQ(document.Generation(), generation);
    EXPECT_EQ(document.ShownName(), "x264-medium.264");
    EXPECT_EQ(document.Loaded().entry_count(), 47u);
    EXPECT_EQ(document.LoadOrigin(), SettingsDocument::Origin::file);
    EXPECT_EQ(std::count(changes.begin(), changes.end(), Change::loaded), 0);
  }
}

TEST_F(SettingsDocumentTest, APasteIsNamedPastedTextAndSortListsItAnew) {
  document.Open(fixture("x264-medium.264"));
  SetClipboard("ref=3 Bframes=2 aq=1");
  document.Paste();
  EXPECT_EQ(document.ShownName(), "pasted text");
  EXPECT_EQ(document.LoadOrigin(), SettingsDocument::Origin::paste);
  // Sorting lists what was pasted, whatever the clipboard holds by then.
  SetClipboard("other=1");
  document.Sort(true);
  EXPECT_EQ(Entries(), (Texts{"aq=1 ", "Bframes=2 ", "ref=3 "}));
  EXPECT_EQ(document.TakeDisplay(), "ref=3 Bframes=2 aq=1 ");
}

// A large paste is made bytes and parsed on the worker; the document shows
// the earlier load until it is done.
TEST_F(SettingsDocumentTest, ALargePasteIsConvertedOffTheWindowsThread) {
  document.Open(fixture("x264-medium.264"));
  std::string text;
  while (text.size() < SettingsDocument::background_paste_bytes) text += "a=1 ";
  std::thread::id converted_on;
  clipboard = platform::TClipboardText{text.size(), [&] {
                                         converted_on = std::this_thread::get_id();
                                         return text;
                                       }};
  document.Paste();
  EXPECT_TRUE(document.Loading());
  EXPECT_EQ(document.Status(), "Pasting 64 KiB: reading...");
  EXPECT_EQ(document.ShownName(), "x264-medium.264");
  ASSERT_TRUE(Settled());
  EXPECT_NE(converted_on, std::this_thread::get_id());
  EXPECT_EQ(document.ShownName(), "pasted text");
  EXPECT_EQ(document.Loaded().entry_count(), text.size() / 4);
}

TEST_F(SettingsDocumentTest, AUrlIsReadOnTheWorkerWithoutShowingItsCredentials) {
  document.Open("http://user:secret@host/clip.mkv");
  urls.WaitStarted(1);
  EXPECT_TRUE(document.Loading());
  EXPECT_EQ(document.Status(), "Reading http://host/clip.mkv ...");
  // Sorted meanwhile: it lists in the new order when it gets there.
  document.Sort(true);
  urls.Release();
  ASSERT_TRUE(Settled());
  EXPECT_EQ(document.ShownName(), "clip.mkv");
  EXPECT_EQ(Entries(), (Texts{"from=clip.mkv ", "url=1 "}));
  EXPECT_EQ(document.LoadOrigin(), SettingsDocument::Origin::file);
}

// A later load wins: the earlier one is stopped and what it hands back dropped.
TEST_F(SettingsDocumentTest, ALoadSupersededByAnotherIsDropped) {
  document.Open("http://host/first.mkv");
  urls.WaitStarted(1);
  document.Open(fixture("x264-medium.264"));
  EXPECT_FALSE(document.Loading());
  document.Open("http://host/second.mkv");
  urls.WaitStarted(2);
  document.Open("http://host/third.mkv");
  urls.WaitStarted(3);
  urls.Release();
  ASSERT_TRUE(Settled());
  EXPECT_EQ(document.ShownName(), "third.mkv");
  EXPECT_TRUE(queue.RunUntil([&] { return urls.Stopped() == 2; }));
  EXPECT_EQ(document.Generation(), 2u);
}

TEST_F(SettingsDocumentTest, CancelGivesUpTheLoad) {
  document.Open(fixture("x264-medium.264"));
  document.Open("http://host/clip.mkv");
  urls.WaitStarted(1);
  document.CancelLoad();
  EXPECT_FALSE(document.Loading());
  EXPECT_EQ(document.Status(), "x264 preset medium, 0 changed");
  ASSERT_TRUE(queue.RunUntil([&] { return urls.Stopped() == 1; }));
  queue.Drain();
  EXPECT_EQ(document.ShownName(), "x264-medium.264");
}

// Going while a URL is read stops the read and waits for its thread: the
// destructor returns, and nothing the worker sent arrives afterwards.
TEST_F(SettingsDocumentTest, GoingDuringALoadStopsAndJoinsIt) {
  document.Open("http://host/clip.mkv");
  urls.WaitStarted(1);
  owned.reset();
  EXPECT_EQ(urls.Stopped(), 1);
  EXPECT_TRUE(queue.RunUntil([] { return true; }));
}

TEST(JobRunner, DropsWhatASupersededOrCancelledJobHandsBack) {
  Queue queue;
  Texts shown;
  JobRunner runner(queue.Post());
  for (const char* name : {"first", "second"}) {
    runner.Start([name, &shown](JobRunner::Job& job) -> std::function<void()> {
      job.Post([name, &shown] { shown.push_back(name + " progress"s); });
      return [name, &shown] { shown.push_back(name); };
    });
  }
  ASSERT_TRUE(queue.RunUntil([&] { return !runner.Busy(); }));
  EXPECT_EQ(shown, (Texts{"second progress", "second"}));
  runner.Start([](JobRunner::Job&) { return [] { throw std::runtime_error("failed"); }; });
  EXPECT_THROW(queue.RunUntil([&] { return !runner.Busy(); }), std::runtime_error);
  runner.Start([&](JobRunner::Job&) -> std::function<void()> {
    return [&] { shown.push_back("cancelled"); };
  });
  runner.Cancel();
  EXPECT_FALSE(runner.Busy());
  queue.Drain();
  EXPECT_EQ(shown.size(), 2u);
}

// Stopped, a job ends at its next step, and what it hands back still comes.
TEST(JobRunner, AStoppedJobStillHandsBackItsLastWord) {
  Queue queue;
  Texts shown;
  JobRunner runner(queue.Post());
  runner.Start([&shown](JobRunner::Job& job) -> std::function<void()> {
    while (!job.Stopped()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    job.Post([&shown] { shown.push_back("stopped"); });
    return {};
  });
  runner.Stop();
  ASSERT_TRUE(queue.RunUntil([&] { return !runner.Busy(); }));
  EXPECT_EQ(shown, Texts{"stopped"});
}
