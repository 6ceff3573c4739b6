// The main window on URLs, on every backend: File > Open URL... and links
// dropped from a browser load the file at a URL as a drop loads a file, read
// off the window's thread from a web server in this program on 127.0.0.1;
// the caption names the URL's last path segment, the error box its failure,
// and no user or password shows anywhere.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/application.hpp"
#include "platform/input_query.hpp"
#include "platform/main_thread.hpp"
#include "platform/sound.hpp"
#include "tests/net/local_http_server.hpp"
#include "ui/Unit1.hpp"
#include "window_driver.hpp"

using namespace std::string_literals;

namespace {

namespace window = corvalin_test::window;
using Texts = std::vector<std::string>;

std::string fixture_bytes(const std::string& name) {
  std::ifstream file(CORVALIN_FIXTURES "/"s + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class UrlBehaviour : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetMessageBeepHook([](platform::UINT) {});
    platform::Application().OnException = [this](platform::TObject*, const std::exception& e) {
      messages.push_back(e.what());
    };
    platform::SetInputQueryHook([this](const std::string& title, const std::string& prompt) {
      questions.push_back(title + ": " + prompt);
      return answer;
    });
    window::open();
  }
  void TearDown() override {
    window::close();
    platform::SetInputQueryHook(nullptr);
    platform::Application().OnException = nullptr;
    platform::SetMessageBeepHook(nullptr);
  }

  // The entries a local drop of the fixture shows.
  static Texts entries_of(const std::string& name) {
    Form1->OpenFile(window::system_path(CORVALIN_FIXTURES "/"s + name));
    return window::entries();
  }
  // Waits for the worker's result (the entries, or a message in the error
  // box); then whether the list holds count entries.
  static bool loaded(std::size_t count) {
    return window::run_until([] { return !Form1->Loading(); }) && window::entries().size() == count;
  }

  corvalin_test::LocalHttpServer server{
      {{"x265-default.mkv", fixture_bytes("x265-default.mkv")},
       {"x264-medium.264", fixture_bytes("x264-medium.264")},
       {"My%20Clip%C3%A9.mp4", fixture_bytes("x264-medium.mp4")}}};
  std::optional<std::string> answer;
  Texts questions;
  Texts messages;
};

TEST_F(UrlBehaviour, OpenUrlReadsOffTheWindowsThreadAndLoadsLikeADrop) {
  const Texts expected = entries_of("x265-default.mkv");
  window::set_clipboard("ref=5");
  window::choose("Edit", "Paste in x264/x265 SEI parameters");
  Form1->OpenUrl(server.url("/files/x265-default.mkv"));
  // Until the worker has read it, the window goes on showing the paste.
  EXPECT_TRUE(Form1->Loading());
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - pasted text");
  EXPECT_EQ(window::entries(), Texts{"ref=5 "});
  ASSERT_TRUE(loaded(expected.size()));
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - x265-default.mkv");
  EXPECT_EQ(window::entries(), expected);
  EXPECT_EQ(window::selected_entry(), 0);
  EXPECT_EQ(Form1->Loaded().source().path, server.url("/files/x265-default.mkv"));
  EXPECT_EQ(int{unit1::load_origin()}, 0);
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_TRUE(messages.empty());

  // Sort List reads it again, as it reads a dropped file again.
  window::choose("Options", "Sort List");
  std::size_t requests = 0;
  ASSERT_TRUE(window::run_until([&] { return (requests += server.requests().size()) == 1; }));
  ASSERT_TRUE(window::run_until([&] { return window::entries().size() == expected.size(); }));
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - x265-default.mkv");
}

TEST_F(UrlBehaviour, TheMenuAsksForTheUrlAndTheCaptionNamesItsLastSegment) {
  const std::size_t count = entries_of("x264-medium.mp4").size();
  answer = "  " + server.url("/files/My%20Clip%C3%A9.mp4?token=1", "user:secret@") + " ";
  window::choose("File", "Open URL...");
  EXPECT_EQ(questions, Texts{"Open URL: URL of a video file (http:// or https://):"});
  ASSERT_TRUE(loaded(count));
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - My Clip\xC3\xA9.mp4");
  // The URL as it is kept and shown has no user or password.
  Form1->OpenUrl(server.url("/files/My%20Clip%C3%A9.mp4", "user:secret@"));
  ASSERT_TRUE(loaded(count));
  EXPECT_EQ(Form1->Loaded().source().path, server.url("/files/My%20Clip%C3%A9.mp4"));

  // Cancelled: nothing changes. Not a web address: said in the error box.
  answer.reset();
  window::choose("File", "Open URL...");
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - My Clip\xC3\xA9.mp4");
  answer = "ftp://user:secret@example.org/a.mkv";
  window::choose("File", "Open URL...");
  EXPECT_EQ(messages, Texts{"Not an http:// or https:// URL: ftp://example.org/a.mkv"});
}

// A URL that fails leaves the caption, the panes and the copies as they were;
// the status line says which URL failed.
TEST_F(UrlBehaviour, AFailureGoesToTheErrorBoxWithoutTheCredentials) {
  const std::size_t count = entries_of("x264-medium.264").size();
  const Texts earlier = window::entries();
  const std::string earlier_text = window::left_pane();
  const struct {
    const char* name;
    std::string url;
    std::string status;
    std::string message;
  } cases[] = {
      {"not found", server.url("/status/404"), "Could not read 404: HTTP 404 Not Found",
       "HTTP 404 Not Found"},
      {"wrong password", server.url("/auth/x264-medium.264", "user:nope@"),
       "Could not read x264-medium.264: HTTP 401 Unauthorized", "HTTP 401 Unauthorized"},
      {"redirect to a file", server.url("/to-file"),
       "Could not read to-file: redirect to file: refused: only http and https are read",
       "redirect to file: refused: only http and https are read"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    messages.clear();
    Form1->OpenUrl(row.url);
    ASSERT_TRUE(window::run_until([&] { return !messages.empty(); }));
    EXPECT_EQ(messages, Texts{row.message});
    EXPECT_EQ(window::status(), row.status);
    EXPECT_EQ(window::caption(), "Corvalin 0.5 - x264-medium.264");
    EXPECT_EQ(window::entries(), earlier);
    EXPECT_EQ(window::left_pane(), earlier_text);
    window::choose("Edit", "Copy Rt Pane as text");
    EXPECT_EQ(window::clipboard().substr(0, 10), "cabac=1 \r\n");
  }
  Form1->OpenUrl(server.url("/auth/x264-medium.264", "user:secret@"));
  ASSERT_TRUE(loaded(count));
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - x264-medium.264");
}

TEST_F(UrlBehaviour, ALaterLoadWins) {
  Form1->OpenUrl(server.url("/stall/x264-medium.264"));
  ASSERT_TRUE(window::run_until([&] { return server.stalled(); }));
  const Texts expected = entries_of("x265-default.mkv");
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - x265-default.mkv");
  // The stalled read fails once the server lets it go; its failure, handed
  // to the window's thread before the call posted here, is forgotten.
  server.end_stalls();
  std::size_t requests = 0;
  ASSERT_TRUE(window::run_until([&] { return (requests += server.requests().size()) >= 1; }));
  bool posted = false;
  platform::PostToMainThread([&] { posted = true; });
  ASSERT_TRUE(window::run_until([&] { return posted; }));
  EXPECT_EQ(window::entries(), expected);
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - x265-default.mkv");
  EXPECT_TRUE(messages.empty());
}

TEST_F(UrlBehaviour, ALinkFromABrowserLoadsWhereTheBackendReceivesIt) {
  const std::size_t count = entries_of("x264-medium.264").size();
  Form1->OpenFile(window::system_path(CORVALIN_FIXTURES "/x265-default.mkv"));
  if (!window::drop_link(server.url("/files/x264-medium.264"))) {
    GTEST_SKIP() << "this backend receives no links";
  }
  ASSERT_TRUE(loaded(count));
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - x264-medium.264");
}

// The compare window reads a URL on a worker too: the window goes on
// answering, and the other side comes when it has been read.
TEST_F(UrlBehaviour, TheCompareWindowReadsAUrlOffTheWindowsThread) {
  Form1->OpenFile(window::system_path(CORVALIN_FIXTURES "/x264-medium.264"));
  Form1->CompareWith(server.url("/stall/x264-medium.264"));
  ASSERT_NE(Form1->CompareForm1, nullptr);
  ASSERT_TRUE(window::run_until([&] { return server.stalled(); }));
  bool answered = false;
  platform::PostToMainThread([&] { answered = true; });
  ASSERT_TRUE(window::run_until([&] { return answered; }));
  EXPECT_TRUE(Form1->CompareForm1->Loading());
  server.end_stalls();
  ASSERT_TRUE(window::run_until([] { return !Form1->CompareForm1->Loading(); }));
  messages.clear();  // how a cut answer ends is the HTTP library's

  Form1->CompareWith(server.url("/files/x265-default.mkv"));
  ASSERT_TRUE(window::run_until([] { return !Form1->CompareForm1->Loading(); }));
  EXPECT_EQ(Form1->CompareForm1->Caption(), "Compare - x264-medium.264 / x265-default.mkv");
}

// Closed while a load is under way, a window stops it and waits for its
// worker, which gives up at its next step: closing returns at once, not when
// the read or the parse is done.
TEST_F(UrlBehaviour, ClosingDuringALoadStopsIt) {
  std::string large;
  while (large.size() < (std::size_t{64} << 20)) large += "a=1 ";
  const struct {
    const char* name;
    std::function<void()> start;
  } cases[] = {
      {"stalled URL", [&] { Form1->OpenUrl(server.url("/stall/x264-medium.264")); }},
      {"compare window's stalled URL",
       [&] { Form1->CompareWith(server.url("/stall/x264-medium.264")); }},
      {"64 MiB paste",
       [&] {
         window::set_clipboard(large);
         Form1->Paste1->Click();
       }},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    row.start();
    EXPECT_TRUE(Form1->Loading() || (Form1->CompareForm1 && Form1->CompareForm1->Loading()));
    if (std::string(row.name).find("URL") != std::string::npos) {
      ASSERT_TRUE(window::run_until([&] { return server.stalled(); }));
    }
    const auto start = std::chrono::steady_clock::now();
    window::close();
    // Generous: the goal itself is window_answer_bench's to show.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    window::open();
  }
}

// While a link with a user and password loads, the status line names it
// without them.
TEST_F(UrlBehaviour, ALinkWithCredentialsLoadsWithoutShowingThem) {
  if (!window::drop_link(server.url("/stall/x264-medium.264", "user:secret@"))) {
    GTEST_SKIP() << "this backend receives no links";
  }
  ASSERT_TRUE(window::run_until([&] { return server.stalled(); }));
  EXPECT_TRUE(Form1->Loading());
  EXPECT_EQ(window::status(), "Reading " + server.url("/stall/x264-medium.264") + " ...");
  EXPECT_EQ(window::status().find("secret"), std::string::npos);
  server.end_stalls();
  ASSERT_TRUE(window::run_until([] { return !Form1->Loading(); }));
}

}  // namespace
