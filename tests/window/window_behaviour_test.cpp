// The main window's behaviour on every backend, through the backend's own
// widgets (window_driver.hpp): the menu commands, pastes and drops, the list
// and the left pane's highlight, the caption, the status line, and the error
// box and beeps taken through the platform's hooks, so nothing blocks and
// nothing sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/entry_order.hpp"
#include "layout_checks.hpp"
#include "platform/application.hpp"
#include "platform/sound.hpp"
#include "ui/Unit1.hpp"
#include "window_driver.hpp"

using namespace std::string_literals;

namespace {

namespace window = corvalin_test::window;
using Entries = std::vector<std::string>;

constexpr const char* edit = "Edit";
constexpr const char* paste_item = "Paste in x264/x265 SEI parameters";

std::string fixture(const std::string& name) {
  return window::system_path(CORVALIN_FIXTURES "/"s + name);
}

std::vector<int> marked_rows() {
  std::vector<int> rows;
  for (int i = 0; i < Form1->lb1->Count(); ++i) {
    if (Form1->lb1->ItemMarked(i)) rows.push_back(i);
  }
  return rows;
}

class WindowBehaviour : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetMessageBeepHook([this](platform::UINT type) {
      EXPECT_EQ(type, platform::UINT{0});
      ++beeps;
    });
    platform::Application().OnException = [this](platform::TObject*, const std::exception& e) {
      messages.push_back(e.what());
      errors.push_back(platform::error_box_text(e.what()));
    };
    std::filesystem::remove_all(scratch_dir());
    std::filesystem::create_directories(scratch_dir());
    window::open();
  }
  void TearDown() override {
    window::close();
    platform::Application().OnException = nullptr;
    platform::SetMessageBeepHook(nullptr);
    std::filesystem::remove_all(scratch_dir());
  }

  // A place for files of the test's own, inside the build.
  static std::string scratch_dir() {
    return window::system_path(CORVALIN_SCRATCH "/"s +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  static std::string scratch(const std::string& name) {
    return (std::filesystem::path(scratch_dir()) / name).string();
  }
  // A stream whose settings message stands at the place the reader looks first.
  static std::string stream_file(const std::string& name, const std::string& settings) {
    std::string path = scratch(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(107, 'x') << settings;
    return path;
  }

  void paste(const std::string& text) {
    window::set_clipboard(text);
    window::choose(edit, paste_item);
    ASSERT_TRUE(window::wait_for_load());
  }

  // The left pane's selection through the platform and through the widget;
  // a highlight leaves the focus in the list.
  static void expect_highlight(int start, int length) {
    EXPECT_EQ(Form1->m1->SelStart(), start);
    EXPECT_EQ(Form1->m1->SelLength(), length);
    const window::Selection shown = window::pane_selection();
    EXPECT_EQ(shown.start, start);
    EXPECT_EQ(shown.end, start + length);
    EXPECT_EQ(shown.caret, start + length);
    EXPECT_TRUE(Form1->lb1->Focused());
    EXPECT_TRUE(window::list_focused());
  }

  int beeps = 0;
  std::vector<std::string> messages;  // as raised
  std::vector<std::string> errors;    // as the error box shows them
};

// Needs the start value of the unit's load origin, which every new window starts from.
TEST_F(WindowBehaviour, SortListBeforeAnyLoadReadsTheClipboard) {
  EXPECT_EQ(int{unit1::load_origin()}, 1);
  window::set_clipboard("");
  window::choose("Options", "Sort List");
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(Form1->SortList1->Checked());
  EXPECT_TRUE(window::checked("Options", "Sort List"));
  EXPECT_TRUE(Form1->lb1->Sorted());
  // No text gives the one entry " " and the display text " ".
  EXPECT_EQ(window::entries(), Entries{" "});
  EXPECT_EQ(window::left_pane(), " ");
  expect_highlight(0, 1);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - pasted text");
}

TEST_F(WindowBehaviour, StartsEmptyUnderTheBaseCaption) {
  EXPECT_EQ(unit1::base_caption(), "Corvalin 0.5");
  EXPECT_EQ(window::caption(), "Corvalin 0.5");
  EXPECT_TRUE(window::entries().empty());
  EXPECT_EQ(window::left_pane(), "");
  EXPECT_FALSE(Form1->SortList1->Checked());
  EXPECT_FALSE(window::checked("Options", "Sort List"));
  // The drop hint is there to be seen, whatever control has the focus.
  EXPECT_TRUE(window::pane_shows_hint());
  Form1->m1->SetFocus();
  EXPECT_TRUE(window::pane_focused());
  EXPECT_TRUE(window::pane_shows_hint());
  EXPECT_FALSE(window::list_shows_hint());
}

TEST_F(WindowBehaviour, PasteFillsBothPanesAndHighlightsTheFirstEntry) {
  const struct {
    const char* name;
    std::string pasted;
    std::string display;
    Entries entries;
  } rows[] = {
      {"settings string",
       "x264 - core 164 - H.264/MPEG-4 AVC codec - options: cabac=1 ref=3 deblock=1:0:0",
       "cabac=1 ref=3 deblock=1:0:0 ",
       {"cabac=1 ", "ref=3 ", "deblock=1:0:0 "}},
      {"short header",
       "x264 - core 164 - options: cabac=1 ref=3 subme=7 me=7",
       "cabac=1 ref=3 subme=7 me=7 ",
       {"cabac=1 ", "ref=3 ", "subme=7 ", "me=7 "}},
      {"bare parameters", "  cabac=1  ref=3\r\n", "cabac=1 ref=3 ", {"cabac=1 ", "ref=3 "}},
      {"slash list",
       "cabac=1 / ref=3 / me=hex",
       "cabac=1 ref=3 me=hex ",
       {"cabac=1 ", "ref=3 ", "me=hex "}},
      {"command line",
       "--crf 18 --ref 3 --no-cabac",
       "crf=18 ref=3 no-cabac ",
       {"crf=18 ", "ref=3 ", "no-cabac "}},
      {"latin-1 bytes kept",
       "options: name=caf\xe9 x=\xff",
       "name=caf\xe9 x=\xff ",
       {"name=caf\xe9 ", "x=\xff "}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    window::close();
    beeps = 0;
    window::open();
    paste(row.pasted);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(window::left_pane(), row.display);
    EXPECT_EQ(window::entries(), row.entries);
    EXPECT_EQ(Form1->lb1->ItemIndex(), 0);
    EXPECT_EQ(window::selected_entry(), 0);
    expect_highlight(0, static_cast<int>(row.entries.front().size()));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(int{unit1::load_origin()}, 1);
    EXPECT_EQ(window::caption(), "Corvalin 0.5 - pasted text");
  }
}

TEST_F(WindowBehaviour, HighlightFindsTheFirstOccurrenceInsideALongerParameter) {
  paste("subme=7 me=7 me=7");
  EXPECT_EQ(window::entries(), (Entries{"subme=7 ", "me=7 ", "me=7 "}));
  window::click_entry(1);
  expect_highlight(3, 5);
  // Two equal entries highlight the same place.
  window::click_entry(2);
  expect_highlight(3, 5);

  paste("x264 - core 164 - options: cabac=1 ref=3 subme=7 me=7");
  window::click_entry(3);
  expect_highlight(17, 5);
  window::click_entry(2);
  expect_highlight(14, 8);
}

TEST_F(WindowBehaviour, DropOfAStreamNamesItAndFillsThePanes) {
  const struct {
    const char* file;
    const char* caption;
    int count;
    std::string first;
    std::string last;
  } rows[] = {
      {"x264-medium.264", "Corvalin 0.5 - x264-medium.264", 47, "cabac=1 ", "aq=1:1.00"},
      {"x265-default.265", "Corvalin 0.5 - x265-default.265", 158, "cpuid=1111039 ",
       "no-vbv-live-multi-pass "},
      // Containers keep the message away from the fixed place; the window finds it.
      {"x265-hdr10.mkv", "Corvalin 0.5 - x265-hdr10.mkv", 159, "cpuid=1111039 ",
       "no-vbv-live-multi-pass "},
      {"x264-10bit.ts", "Corvalin 0.5 - x264-10bit.ts", 47, "cabac=1 ", "aq=1:1.00"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    window::drop({fixture(row.file)});
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(window::caption(), row.caption);
    const Entries shown = window::entries();
    ASSERT_EQ(static_cast<int>(shown.size()), row.count);
    EXPECT_EQ(shown.front(), row.first);
    EXPECT_EQ(shown.back(), row.last);
    EXPECT_EQ(window::left_pane().rfind(row.first, 0), 0u);
    expect_highlight(0, static_cast<int>(row.first.size()));
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(int{unit1::load_origin()}, 0);
  }
}

TEST_F(WindowBehaviour, DropOfSeveralFilesLoadsTheFirst) {
  window::drop({fixture("x265-default.265"), fixture("x264-medium.264"), scratch("absent.264")});
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Form1->fd1->FileCount(), 3);
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - x265-default.265");
  ASSERT_FALSE(window::entries().empty());
  EXPECT_EQ(window::entries().front(), "cpuid=1111039 ");

  // A second drop replaces the name.
  window::drop({fixture("x264-medium.264")});
  EXPECT_EQ(Form1->fd1->FileCount(), 1);
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - x264-medium.264");
  EXPECT_EQ(window::entries().size(), 47u);
  EXPECT_TRUE(errors.empty());
}

// The caption names what the panes show: after a paste, the pasted text.
TEST_F(WindowBehaviour, PasteAfterDropCaptionsThePastedText) {
  window::drop({fixture("x264-medium.264")});
  paste("ref=5");
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - pasted text");
  EXPECT_EQ(window::entries(), Entries{"ref=5 "});
  EXPECT_EQ(int{unit1::load_origin()}, 1);
}

// A file that cannot be read changes nothing shown: the caption, both panes
// and the copies keep the earlier load, and the status line names the file
// that failed.
TEST_F(WindowBehaviour, FailingDropKeepsThePreviousLoad) {
  window::drop({fixture("x264-medium.264")});
  const Entries earlier = window::entries();
  const std::string earlier_text = window::left_pane();
  ASSERT_EQ(earlier.size(), 47u);
  window::drop({fixture("none.264")});
  EXPECT_EQ(messages, Entries{"File not found"});
  EXPECT_EQ(errors, Entries{"File not found."});
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - x264-medium.264");
  EXPECT_EQ(window::left_pane(), earlier_text);
  EXPECT_EQ(window::entries(), earlier);
  EXPECT_EQ(window::status(), "Could not read none.264: File not found");
  window::choose(edit, "Copy Rt Pane as text");
  EXPECT_EQ(window::clipboard().substr(0, 10), "cabac=1 \r\n");
  EXPECT_EQ(int{unit1::load_origin()}, 0);

  paste("b=2 a=1");
  beeps = 0;
  window::drop({scratch("gone.264")});
  EXPECT_EQ(errors, (Entries{"File not found.", "File not found."}));
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - pasted text");
  EXPECT_EQ(window::left_pane(), "b=2 a=1 ");
  EXPECT_EQ(window::entries(), (Entries{"b=2 ", "a=1 "}));
  EXPECT_EQ(window::status(), "Could not read gone.264: File not found");
  EXPECT_EQ(int{unit1::load_origin()}, 1);
  EXPECT_EQ(beeps, 0);

  // "Sort List" lists again what is shown, the pasted text.
  window::choose("Options", "Sort List");
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_TRUE(Form1->SortList1->Checked());
  EXPECT_TRUE(window::checked("Options", "Sort List"));
  EXPECT_EQ(window::entries(), (Entries{"a=1 ", "b=2 "}));
  EXPECT_EQ(window::left_pane(), "b=2 a=1 ");
}

// A file that goes away after its load: "Sort List" tries it again, and the
// list keeps its entries, now sorted.
TEST_F(WindowBehaviour, SortListAfterTheFileHasGoneKeepsItsEntriesSorted) {
  const std::string path = stream_file("gone.264", "x264 - options: b=2 a=1\x80");
  window::drop({path});
  ASSERT_EQ(window::entries(), (Entries{"b=2 ", "a=1 "}));
  std::filesystem::remove(path);
  window::choose("Options", "Sort List");
  EXPECT_EQ(errors, Entries{"File not found."});
  EXPECT_TRUE(Form1->SortList1->Checked());
  EXPECT_EQ(window::entries(), (Entries{"a=1 ", "b=2 "}));
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - gone.264");
  EXPECT_EQ(window::status(), "Could not read gone.264: File not found");
}

// With no text on the clipboard (a picture only) a paste changes nothing and
// says so.
TEST_F(WindowBehaviour, PasteOfAPictureOnlyChangesNothing) {
  window::drop({fixture("x264-medium.264")});
  const Entries earlier = window::entries();
  const std::string earlier_text = window::left_pane();
  window::set_clipboard_picture();
  beeps = 0;
  EXPECT_EQ(window::press({"Ctrl+Shift+V"}), std::vector<std::string>{""});
  EXPECT_FALSE(Form1->Loading());
  EXPECT_EQ(window::entries(), earlier);
  EXPECT_EQ(window::left_pane(), earlier_text);
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - x264-medium.264");
  EXPECT_EQ(window::status(), "Nothing pasted: the clipboard holds no text");
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(int{unit1::load_origin()}, 0);
}

// What the fixed place holds without the options marker is no settings
// text: nothing of it is listed, and the window says what corvalin-cli says.
TEST_F(WindowBehaviour, DropOfAFileWithoutSettingsShowsNoEntriesAndSaysSo) {
  // A picture's first bytes, with bytes 0x80 and above behind the fixed place.
  std::string picture = "\x89PNG\r\n\x1a\n"s + std::string(4, '\0') + "IHDR";
  picture += std::string(120 - picture.size(), '\x01') + "\xff\xd8\x80\x91 mdhd options:";
  const std::string png = scratch("picture.png");
  std::ofstream(png, std::ios::binary | std::ios::trunc) << picture;
  const std::string empty = scratch("empty.mp4");
  std::ofstream(empty, std::ios::binary | std::ios::trunc).close();
  const struct {
    const char* name;
    std::string path;
    const char* file;
    const char* named;  // what the file names of its video, or nothing
  } rows[] = {
      {"x265 --no-info", fixture("x265-noinfo.265"), "x265-noinfo.265",
       " (HEVC video; nothing in it names the encoder)"},
      {"later HLS segment", fixture("x264-hls-later.ts"), "x264-hls-later.ts",
       " (H.264 video; nothing in it names the encoder)"},
      {"DASH init segment", fixture("x264-dash-init.mp4"), "x264-dash-init.mp4",
       " (H.264 video; nothing in it names the encoder)"},
      {"encoder named by the file", fixture("svtav1.mkv"), "svtav1.mkv",
       " (made by Lavc59.37.100 libsvtav1, which writes none)"},
      {"picture", png, "picture.png", ""},
      {"empty file", empty, "empty.mp4", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    paste("a=1 b=2");
    beeps = 0;
    window::drop({row.path});
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(window::caption(), "Corvalin 0.5 - "s + row.file);
    EXPECT_TRUE(window::entries().empty());
    EXPECT_EQ(window::selected_entry(), -1);
    EXPECT_EQ(window::left_pane(), "");
    const std::string said = "No encoder settings in "s + row.file + row.named;
    EXPECT_EQ(window::status(), said);
    EXPECT_EQ(Form1->lb1->Placeholder(), said);
    EXPECT_TRUE(window::list_shows_hint());
    EXPECT_FALSE(window::pane_shows_hint());
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(int{unit1::load_origin()}, 0);
  }

  // Sorting reads the file again and finds nothing again.
  window::choose("Options", "Sort List");
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(window::entries().empty());
  EXPECT_EQ(window::status(), "No encoder settings in empty.mp4");

  // Nothing to copy: the left pane leaves the clipboard as it was, the right
  // pane's text is as empty as corvalin-cli's output.
  window::set_clipboard("before");
  window::choose(edit, "Copy Lf Pane");
  EXPECT_EQ(window::clipboard(), "before");
  window::choose(edit, "Copy Rt Pane as text");
  EXPECT_EQ(window::clipboard(), "");
  EXPECT_TRUE(errors.empty());

  // The marker at the fixed place still makes a settings text, whatever
  // stands around it; the hint goes with the first entry.
  window::drop({stream_file("marker.bin", "\xff\x01options: a=1 b=2\x80 mdhd"s)});
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(window::entries(), (Entries{"a=1 ", "b=2 "}));
  EXPECT_EQ(Form1->lb1->Placeholder(), "");
  EXPECT_EQ(window::status(), "unknown encoder");
}

// The activation that captures the base caption comes again when the focus
// returns from another window of the program; the caption must not take the
// file name along into every later drop.
TEST_F(WindowBehaviour, CaptionAfterTheCompareWindowNamesTheLastDropOnly) {
  window::drop({fixture("x264-medium.264")});
  Form1->CompareWith(fixture("x264-slow.264"));
  ASSERT_NE(Form1->CompareForm1, nullptr);
  ASSERT_TRUE(window::run_until([] { return window::active(*Form1->CompareForm1); }));
  window::close_form(*Form1->CompareForm1);
  EXPECT_TRUE(window::active(*Form1));
  window::drop({fixture("x265-default.265")});
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - x265-default.265");
  EXPECT_EQ(unit1::base_caption(), "Corvalin 0.5");
  window::drop({fixture("x264-slow.264")});
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - x264-slow.264");
  EXPECT_TRUE(errors.empty());
}

// "Sort List" lists what was pasted again, whatever the clipboard holds by
// then, and shows it as the paste did.
TEST_F(WindowBehaviour, SortListSortsAndUnsortsWhatWasPasted) {
  paste("ref=3 Bframes=2 aq=1 me=hex");
  EXPECT_EQ(window::left_pane(), "ref=3 Bframes=2 aq=1 me=hex ");

  window::set_clipboard("https://example.com/watch?v=1 b=0");
  beeps = 0;
  window::choose("Options", "Sort List");
  EXPECT_TRUE(Form1->SortList1->Checked());
  EXPECT_TRUE(window::checked("Options", "Sort List"));
  EXPECT_EQ(window::entries(), (Entries{"aq=1 ", "Bframes=2 ", "me=hex ", "ref=3 "}));
  // The left pane keeps the text's order; the first entry is highlighted where it stands.
  EXPECT_EQ(window::left_pane(), "ref=3 Bframes=2 aq=1 me=hex ");
  expect_highlight(16, 5);
  EXPECT_EQ(beeps, 1);

  window::click_entry(1);
  expect_highlight(6, 10);

  window::choose("Options", "Sort List");
  EXPECT_FALSE(Form1->SortList1->Checked());
  EXPECT_FALSE(window::checked("Options", "Sort List"));
  EXPECT_FALSE(Form1->lb1->Sorted());
  EXPECT_EQ(window::entries(), (Entries{"ref=3 ", "Bframes=2 ", "aq=1 ", "me=hex "}));
  EXPECT_EQ(window::left_pane(), "ref=3 Bframes=2 aq=1 me=hex ");
  expect_highlight(0, 6);
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(window::clipboard(), "https://example.com/watch?v=1 b=0");
  EXPECT_EQ(int{unit1::load_origin()}, 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(WindowBehaviour, SortListOrdersTheEntriesAsEntryOrderDoes) {
  paste("options: ref=3 B=2 a=1 _x=0 b=1");
  window::set_clipboard("options: zz=1");
  window::choose("Options", "Sort List");
  EXPECT_TRUE(window::checked("Options", "Sort List"));
  std::vector<std::string_view> expected = {"ref=3 ", "B=2 ", "a=1 ", "_x=0 ", "b=1 "};
  corvalin::sort_entries(expected);
  EXPECT_EQ(window::entries(), Entries(expected.begin(), expected.end()));
  EXPECT_EQ(beeps, 2);

  // A paste while the list is sorted comes in sorted.
  paste("options: me=7 Cabac=1 bframes=3");
  EXPECT_EQ(window::entries(), (Entries{"bframes=3 ", "Cabac=1 ", "me=7 "}));

  window::choose("Options", "Sort List");
  EXPECT_FALSE(window::checked("Options", "Sort List"));
  EXPECT_EQ(window::entries(), (Entries{"me=7 ", "Cabac=1 ", "bframes=3 "}));
}

// Parameters enough for a paste that loads off the window's thread, named
// out of alphabetical order: "p<count-1>=0 ... p1=1 p0=0".
std::string many_parameters(int count) {
  std::string text;
  for (int i = count - 1; i >= 0; --i)
    text += "p" + std::to_string(i) + "=" + std::to_string(i % 2) + " ";
  return text;
}

Entries entries_of(const std::string& pasted) {
  Entries entries;
  for (std::size_t at = 0; at < pasted.size();) {
    const std::size_t end = pasted.find(' ', at);
    entries.push_back(pasted.substr(at, end + 1 - at));
    at = end + 1;
  }
  return entries;
}

Entries sorted(Entries entries) {
  std::vector<std::string_view> views(entries.begin(), entries.end());
  corvalin::sort_entries(views);
  return Entries(views.begin(), views.end());
}

// A large paste loads off the window's thread, the status line telling so,
// and ends as any paste ends; "Sort List" on a long pasted list sorts it
// there too, from what was pasted.
TEST_F(WindowBehaviour, LargePasteAndItsSortLoadOffTheWindowsThread) {
  const std::string pasted = many_parameters(25'000);
  ASSERT_GT(pasted.size(), 64u * 1024);
  window::set_clipboard(pasted);
  Form1->Paste1Click(Form1);
  EXPECT_TRUE(Form1->Loading());
  EXPECT_EQ(window::status(),
            "Pasting " + std::to_string(pasted.size() / 1024) + " KiB: reading...");
  EXPECT_TRUE(window::entries().empty());
  ASSERT_TRUE(window::wait_for_load());
  EXPECT_TRUE(errors.empty());
  const Entries in_pasted_order = entries_of(pasted);
  EXPECT_EQ(window::entries(), in_pasted_order);
  EXPECT_EQ(window::left_pane(), pasted);
  expect_highlight(0, static_cast<int>(in_pasted_order.front().size()));
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(window::status(), "unknown encoder");

  window::set_clipboard("https://example.com/");
  window::choose("Options", "Sort List");
  ASSERT_TRUE(window::wait_for_load());
  EXPECT_TRUE(window::checked("Options", "Sort List"));
  EXPECT_EQ(window::entries(), sorted(in_pasted_order));
  EXPECT_EQ(window::left_pane(), pasted);
  EXPECT_EQ(beeps, 2);
  window::choose("Options", "Sort List");
  ASSERT_TRUE(window::wait_for_load());
  EXPECT_FALSE(window::checked("Options", "Sort List"));
  EXPECT_EQ(window::entries(), in_pasted_order);
  EXPECT_EQ(window::clipboard(), "https://example.com/");
  EXPECT_TRUE(errors.empty());
}

// What comes while a paste is under way: a later paste or drop takes its
// place, and "Sort List" changes the order it lists in; only the last load
// shows, and it shows whole.
TEST_F(WindowBehaviour, CommandsDuringALargePasteLeaveOneListWhole) {
  const std::string first = many_parameters(20'000);
  const std::string second = "z=1 " + many_parameters(21'000);

  window::set_clipboard(first);
  Form1->Paste1Click(Form1);
  window::set_clipboard(second);
  Form1->Paste1Click(Form1);
  ASSERT_TRUE(window::wait_for_load());
  EXPECT_EQ(window::entries(), entries_of(second));
  EXPECT_EQ(window::left_pane(), second);
  EXPECT_EQ(beeps, 1);

  window::set_clipboard(first);
  Form1->Paste1Click(Form1);
  window::drop({fixture("x264-medium.264")});
  ASSERT_TRUE(window::wait_for_load());
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - x264-medium.264");
  EXPECT_EQ(window::entries().size(), 47u);
  EXPECT_EQ(beeps, 1);

  Form1->Paste1Click(Form1);
  window::choose("Options", "Sort List");
  EXPECT_TRUE(Form1->SortList1->Checked());
  ASSERT_TRUE(window::wait_for_load());
  EXPECT_EQ(window::entries(), sorted(entries_of(first)));
  EXPECT_EQ(beeps, 2);
  EXPECT_TRUE(errors.empty());
}

// The window goes at once, a load under way or not; what the worker sends
// afterwards is dropped, and the next window works.
TEST_F(WindowBehaviour, ClosingDuringALargePaste) {
  window::set_clipboard(many_parameters(30'000));
  Form1->Paste1Click(Form1);
  // The window has waited for its worker's step, whose news is now posted.
  window::close();
  window::open();
  const int beeps_before = beeps;
  int rounds = 0;
  window::run_until([&] { return ++rounds > 1; });
  EXPECT_EQ(beeps, beeps_before);
  EXPECT_TRUE(window::entries().empty());
  paste("ref=3");
  EXPECT_EQ(window::entries(), Entries{"ref=3 "});
  EXPECT_TRUE(errors.empty());
}

TEST_F(WindowBehaviour, SortListAfterDropReadsTheFileAgain) {
  // A copy of the x264 fixture that is then changed on disk.
  const std::string path = scratch("changing.264");
  std::filesystem::copy_file(fixture("x264-medium.264"), path);
  window::drop({path});
  EXPECT_EQ(window::entries().size(), 47u);
  stream_file("changing.264", "options: zz=1 b=2 A=3\x80");
  window::choose("Options", "Sort List");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(window::entries(), (Entries{"A=3 ", "b=2 ", "zz=1 "}));
  EXPECT_EQ(window::left_pane(), "zz=1 b=2 A=3 ");
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - changing.264");
  EXPECT_EQ(beeps, 0);
}

TEST_F(WindowBehaviour, CopyCommandsPutExactTextsAndBeep) {
  const struct {
    std::string pasted;
    const char* item;
    std::string clipboard;
    int beeps;
  } rows[] = {
      {"ref=3 wpp a=b=c n=\xe9", "Copy Lf Pane", "ref=3 wpp a=b=c n=\xe9 ", 0},
      {"ref=3 wpp a=b=c n=\xe9", "Copy Rt Pane as text", "ref=3 \r\nwpp \r\na=b=c \r\nn=\xe9 \r\n",
       0},
      {"ref=3 wpp a=b=c n=\xe9", "Copy Rt Pane as excel", "ref\t3 \rwpp\t \ra\tb=c \rn\t\xe9 \r",
       5},
      {"ref=3 wpp a=b=c n=\xe9", "Copy Rt Pane as param", "--ref 3 --wpp --a b=c --n \xe9 ", 5},
      {"options: cabac=1 ref=3 me=hex", "Copy Rt Pane as text", "cabac=1 \r\nref=3 \r\nme=hex \r\n",
       0},
      {"options: cabac=1 ref=3 me=hex", "Copy Rt Pane as excel", "cabac\t1 \rref\t3 \rme\thex \r",
       4},
      {"options: cabac=1 ref=3 me=hex", "Copy Rt Pane as param", "--cabac 1 --ref 3 --me hex ", 4},
      {"options: cabac=1 ref=3 me=hex", "Copy Lf Pane", "cabac=1 ref=3 me=hex ", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.item);
    paste(row.pasted);
    beeps = 0;
    window::set_clipboard("before");
    window::choose(edit, row.item);
    EXPECT_EQ(window::clipboard(), row.clipboard);
    EXPECT_EQ(beeps, row.beeps);
  }
  // "Copy Lf Pane" selects the whole pane.
  const window::Selection all = window::pane_selection();
  EXPECT_EQ(all.start, 0);
  EXPECT_EQ(all.end, 21);
  EXPECT_TRUE(errors.empty());
}

TEST_F(WindowBehaviour, CopyCommandsOnAnEmptyList) {
  const struct {
    const char* item;
    const char* clipboard;
    int beeps;
  } rows[] = {
      // An empty left pane leaves the clipboard as it was.
      {"Copy Lf Pane", "before", 0},
      {"Copy Rt Pane as text", "", 0},
      {"Copy Rt Pane as excel", "", 1},
      {"Copy Rt Pane as param", "", 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.item);
    window::set_clipboard("before");
    beeps = 0;
    window::choose(edit, row.item);
    EXPECT_EQ(window::clipboard(), row.clipboard);
    EXPECT_EQ(beeps, row.beeps);
  }
  EXPECT_TRUE(errors.empty());
}

// The same bytes as corvalin-cli --reproduce=encoder|ffmpeg|handbrake, without
// its line end (tests/ui/window_cli_test.cpp compares the two for every
// fixture); the menu items stand after "Copy Rt Pane as param".
TEST_F(WindowBehaviour, CopyAsOptionsPutTheReproducingOptions) {
  const std::string master = "G(13250,34500)B(7500,3000)R(34000,16000)WP(15635,16450)L(10000000,1)";
  const std::string x265_paste =
      "x265 (build 199) - 3.5+1:[Linux][GCC 12.2.0][64 bit] 10bit - H.265/HEVC codec - options: "
      "cpuid=1111039 frame-threads=1 bitdepth=10 master-display=" +
      master + " ref=4";
  const struct {
    const char* name;
    std::string file;  // dropped, or else
    std::string pasted;
    const char* item;
    std::string clipboard;
  } rows[] = {
      {"x264 file, encoder", fixture("explain/ffmpeg-x264-slow-film.mkv"), "",
       "Copy as Encoder Options", "--preset slow --tune film --crf 23.0 --level 1"},
      {"x264 file, ffmpeg", fixture("explain/ffmpeg-x264-slow-film.mkv"), "",
       "Copy as ffmpeg Options",
       "-c:v libx264 -preset slow -tune film -crf 23.0 -x264-params level=1"},
      {"x264 file, HandBrake", fixture("explain/ffmpeg-x264-slow-film.mkv"), "",
       "Copy as HandBrake Options",
       "--encoder x264 --encoder-preset slow --encoder-tune film --quality 23.0 --encopts "
       "keyint=250:min-keyint=25:colorprim=undef:transfer=undef:colormatrix=undef:level=1"},
      {"x265 paste, shell-quoted, encoder", "", x265_paste, "Copy as Encoder Options",
       "--preset slow --master-display '" + master + "' --output-depth 10"},
      {"x265 paste, ffmpeg", "", x265_paste, "Copy as ffmpeg Options",
       "-c:v libx265 -preset slow -pix_fmt yuv420p10le -x265-params 'master-display=" + master +
           "'"},
      {"x265 paste, HandBrake", "", x265_paste, "Copy as HandBrake Options",
       "--encoder x265_10bit --encoder-preset slow --encopts 'master-display=" + master + "'"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.file.empty()) {
      paste(row.pasted);
    } else {
      window::drop({row.file});
    }
    beeps = 0;
    window::set_clipboard("before");
    window::choose(edit, row.item);
    EXPECT_EQ(window::clipboard(), row.clipboard);
    EXPECT_EQ(beeps, 0);
  }
  EXPECT_TRUE(errors.empty());

  std::vector<std::string> edit_items;
  for (const char* item : {"Copy Rt Pane as param", "Copy as Encoder Options",
                           "Copy as ffmpeg Options", "Copy as HandBrake Options"}) {
    edit_items.push_back(item);
  }
  const std::vector<std::string> captions{
      window::without_access_keys(Form1->CopyRtPaneasparam2->Caption()),
      window::without_access_keys(Form1->CopyasEncoderOptions1->Caption()),
      window::without_access_keys(Form1->CopyasffmpegOptions1->Caption()),
      window::without_access_keys(Form1->CopyasHandBrakeOptions1->Caption())};
  EXPECT_EQ(captions, edit_items);
}

// Nothing to reproduce: the error box says what corvalin-cli says, and the
// clipboard keeps what it held.
TEST_F(WindowBehaviour, CopyAsOptionsWithoutSettingsShowsTheError) {
  const struct {
    const char* name;
    std::string file;
    std::string pasted;
    const char* error;
  } rows[] = {
      {"nothing loaded", "", "", "no encoder settings in the file"},
      {"file without settings", stream_file("none.264", "no settings \x80\xff here"s + '\0'), "",
       "no encoder settings in the file"},
      {"paste of another encoder's settings", "", "a=1 b=2 \xe9=\x80",
       "neither x264 nor x265 settings"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (!row.file.empty()) window::drop({row.file});
    if (!row.pasted.empty()) paste(row.pasted);
    for (const char* item :
         {"Copy as Encoder Options", "Copy as ffmpeg Options", "Copy as HandBrake Options"}) {
      SCOPED_TRACE(item);
      errors.clear();
      window::set_clipboard("before");
      window::choose(edit, item);
      EXPECT_EQ(errors, Entries{platform::error_box_text(row.error)});
      EXPECT_EQ(window::clipboard(), "before");
    }
  }
}

TEST_F(WindowBehaviour, HighlightOfAnEntryCutAtByteZero) {
  // A settings text 'a=1' + byte 0 + ' b=2 c=3': the pane shows what stands in
  // front of the byte 0, the list cuts the first item there.
  window::drop({stream_file("zero.264", "options: a=1\0 b=2 c=3\x80"s)});
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(window::left_pane(), "a=1 ");
  EXPECT_EQ(window::entries(), (Entries{"a=1", "b=2 ", "c=3 "}));
  expect_highlight(0, 3);
  // 'b=2 ' is not in the pane: the caret stays at 3 and the one character
  // behind it is selected.
  window::click_entry(1);
  expect_highlight(3, 1);

  // The real x264 stream ends its last item with byte 0.
  window::drop({fixture("x264-medium.264")});
  window::click_entry(46);
  EXPECT_EQ(window::entries().at(46), "aq=1:1.00");
  expect_highlight(531, 9);
}

TEST_F(WindowBehaviour, ClickOnTheSelectedEntrySelectsItAgain) {
  paste("ref=3 me=hex");
  window::click_entry(1);
  expect_highlight(6, 7);
  Form1->m1->SetSelStart(0);
  window::click_entry(1);
  expect_highlight(6, 7);
  // After "Copy Lf Pane" the whole pane stays selected until the next highlight.
  window::choose(edit, "Copy Lf Pane");
  EXPECT_EQ(Form1->m1->SelStart(), 0);
  EXPECT_EQ(Form1->m1->SelLength(), 13);
  EXPECT_EQ(window::clipboard(), "ref=3 me=hex ");
}

// The failure reaches the error box and the window goes on.
TEST_F(WindowBehaviour, PasteWithoutItemsShowsTheListIndexError) {
  Form1->m1->SetFocus();
  paste("options: \x80 a=1");
  EXPECT_EQ(messages, Entries{"List index out of bounds (0)"});
  EXPECT_EQ(errors, Entries{"List index out of bounds (0)"});
  EXPECT_EQ(platform::Application().Title(), "Window_behaviour_test");
  EXPECT_TRUE(window::entries().empty());
  EXPECT_EQ(Form1->lb1->ItemIndex(), -1);
  EXPECT_EQ(window::selected_entry(), -1);
  EXPECT_EQ(window::left_pane(), "\x80 a=1 ");
  EXPECT_TRUE(Form1->m1->Focused());
  EXPECT_TRUE(window::pane_focused());
  EXPECT_EQ(beeps, 0);
  EXPECT_EQ(int{unit1::load_origin()}, 1);

  // The loop goes on: the next paste works.
  paste("options: ref=3");
  EXPECT_EQ(window::entries(), Entries{"ref=3 "});
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(WindowBehaviour, PasteShowsTheClosestPresetAndMarksTheChangedEntries) {
  paste("cabac=1 ref=6 deblock=1:0:0 b_pyramid=2 threads=3 zones=0,9,q=20");
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - pasted text");
  EXPECT_EQ(window::status(), "x264 preset medium, 2 changed");
  EXPECT_EQ(marked_rows(), (std::vector<int>{1, 5}));
  EXPECT_EQ(window::entries(), (Entries{"cabac=1 ", "ref=6 ", "deblock=1:0:0 ", "b_pyramid=2 ",
                                        "threads=3 ", "zones=0,9,q=20 "}));

  window::click_entry(1);
  EXPECT_EQ(window::status(), "x264 preset medium, 2 changed - ref=6 (preset: 3)");
  window::click_entry(5);
  EXPECT_EQ(window::status(), "x264 preset medium, 2 changed - zones=0,9,q=20 (preset: not set)");
  window::click_entry(0);
  EXPECT_EQ(window::status(), "x264 preset medium, 2 changed");

  // The marks are no part of what the copy commands read.
  window::choose(edit, "Copy Rt Pane as text");
  EXPECT_EQ(window::clipboard(),
            "cabac=1 \r\nref=6 \r\ndeblock=1:0:0 \r\nb_pyramid=2 \r\nthreads=3 \r\n"
            "zones=0,9,q=20 \r\n");

  paste("x264 - core 164 - options: cabac=1 ref=7 b_pyramid=2 threads=3");
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - pasted text");
  EXPECT_EQ(window::status(), "x264 preset medium, 1 changed");
  EXPECT_EQ(window::entries(), (Entries{"cabac=1 ", "ref=7 ", "b_pyramid=2 ", "threads=3 "}));
  EXPECT_EQ(marked_rows(), std::vector<int>{1});
  window::click_entry(1);
  EXPECT_EQ(window::status(), "x264 preset medium, 1 changed - ref=7 (preset: 3)");
  window::click_entry(2);
  EXPECT_EQ(window::status(), "x264 preset medium, 1 changed");
  window::choose(edit, "Copy Rt Pane as text");
  EXPECT_EQ(window::clipboard(), "cabac=1 \r\nref=7 \r\nb_pyramid=2 \r\nthreads=3 \r\n");

  paste("a=1 b=2");
  EXPECT_EQ(window::status(), "unknown encoder");
  EXPECT_TRUE(marked_rows().empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(WindowBehaviour, DropOfAnFfmpegEncodeNamesItsPresetAndTune) {
  window::drop({fixture("explain/ffmpeg-x264-slow-film.mkv")});
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - ffmpeg-x264-slow-film.mkv");
  EXPECT_EQ(window::status(), "x264 preset slow + tune film, 0 changed");
  EXPECT_TRUE(marked_rows().empty());

  // A file that cannot be read is named in the status line instead; the
  // list keeps the entries, and a click on one explains it again.
  window::drop({scratch("gone.264")});
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(window::status(), "Could not read gone.264: File not found");
  window::click_entry(0);
  EXPECT_EQ(window::status(), "x264 preset slow + tune film, 0 changed");
}

TEST_F(WindowBehaviour, MarksFollowTheSortedList) {
  window::choose("Options", "Sort List");
  paste("x264 - core 164 - options: ref=7 cabac=1 b_pyramid=2 zones=1");
  EXPECT_EQ(window::entries(), (Entries{"b_pyramid=2 ", "cabac=1 ", "ref=7 ", "zones=1 "}));
  EXPECT_EQ(marked_rows(), (std::vector<int>{2, 3}));
  window::choose("Options", "Sort List");
  EXPECT_EQ(marked_rows(), (std::vector<int>{0, 3}));
  EXPECT_TRUE(errors.empty());
}

// The right pane starts at its designed width beside the splitter; dragging
// the splitter widens and narrows it, and a double-click fits it to the
// widest entry, whole and no wider.
TEST_F(WindowBehaviour, SplitterResizesTheRightPaneAndFitsItsWidestEntry) {
  const window::Rect right = window::rect_of(*Form1->Panel1);
  const window::Rect splitter = window::rect_of(*Form1->Splitter1);
  EXPECT_EQ(Form1->Panel1->Width(), 133);
  EXPECT_EQ(right.width(), 133);
  EXPECT_EQ(right.right, window::client_area(*Form1).right);
  EXPECT_EQ(splitter.right, right.left);
  EXPECT_EQ(window::rect_of(*Form1->m1).right, splitter.left);

  window::drag_splitter(-50);
  EXPECT_EQ(window::rect_of(*Form1->Panel1).width(), 183);
  window::drag_splitter(20);
  EXPECT_EQ(window::rect_of(*Form1->Panel1).width(), 163);
  EXPECT_EQ(window::rect_of(*Form1->m1).right, window::rect_of(*Form1->Splitter1).left);

  // x265 writes entries such as no-allow-non-conformance, too long for the pane.
  window::drop({fixture("x265-default.265")});
  ASSERT_GT(window::cut_entries(), 0);
  window::double_click_splitter();
  EXPECT_EQ(window::cut_entries(), 0);
  EXPECT_GT(window::rect_of(*Form1->Panel1).width(), 163);
  window::drag_splitter(1);
  EXPECT_GT(window::cut_entries(), 0);
  // A double-click on the splitter never loads, selects or copies.
  EXPECT_EQ(window::entries().size(), 158u);
  EXPECT_EQ(window::selected_entry(), 0);

  // Dragged as far as it goes, either pane keeps its minimum.
  window::drag_splitter(1000);
  EXPECT_EQ(window::rect_of(*Form1->Panel1).width(), 50);
  window::drag_splitter(-1000);
  EXPECT_EQ(window::rect_of(*Form1->m1).width(), 120);
  EXPECT_TRUE(errors.empty());
}

// Shrunk as far as it goes, the window still shows the menu bar on one line,
// both panes with their minimums, the splitter between them and the whole
// status line; the right pane gives way to keep the left pane's minimum.
TEST_F(WindowBehaviour, WindowKeepsAMinimumAtWhichNothingOverlaps) {
  const window::Size start = window::size_of(*Form1);
  const int status_height = window::rect_of(*Form1->StatusBar1).height();
  window::drop({fixture("x265-default.265")});
  window::drag_splitter(-1000);
  const int dragged = window::rect_of(*Form1->Panel1).width();

  window::resize(*Form1, {1, 1});
  const window::Size least = window::size_of(*Form1);
  EXPECT_GT(least.width, 1);
  EXPECT_GT(least.height, 1);
  EXPECT_LT(least.width, start.width);
  EXPECT_LT(least.height, start.height);
  window::resize(*Form1, {least.width - 1, least.height - 1});
  EXPECT_EQ(window::size_of(*Form1), least);
  window::expect_apart(*Form1, {{"left pane", Form1->m1},
                                {"splitter", Form1->Splitter1},
                                {"right pane", Form1->Panel1},
                                {"status line", Form1->StatusBar1}});
  EXPECT_TRUE(window::menu_on_one_line(*Form1));
  // The menu bar on one line may ask for more width than the panes do.
  EXPECT_GE(window::rect_of(*Form1->m1).width(), 120);
  EXPECT_EQ(window::rect_of(*Form1->m1).height(), 60);
  EXPECT_GE(window::rect_of(*Form1->Panel1).width(), 50);
  EXPECT_EQ(window::rect_of(*Form1->StatusBar1).height(), status_height);
  const window::Rect list = window::rect_of(*Form1->lb1);
  const window::Rect pane = window::rect_of(*Form1->Panel1);
  EXPECT_TRUE(list.left >= pane.left && list.right <= pane.right && list.top >= pane.top &&
              list.bottom <= pane.bottom);

  // Back at its first size, the right pane has the width dragged before.
  window::resize(*Form1, start);
  EXPECT_EQ(window::size_of(*Form1), start);
  EXPECT_EQ(window::rect_of(*Form1->Panel1).width(), dragged);

  // Double-clicked in the narrowest window, the splitter gives the right pane
  // what the left pane's minimum leaves; the window widened, it has the rest.
  window::resize(*Form1, {1, 1});
  window::double_click_splitter();
  EXPECT_EQ(window::rect_of(*Form1->m1).width(), 120);
  EXPECT_GT(window::cut_entries(), 0);
  window::resize(*Form1, start);
  EXPECT_EQ(window::cut_entries(), 0);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
