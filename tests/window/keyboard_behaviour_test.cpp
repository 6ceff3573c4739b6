// The main window from the keyboard alone, on every backend: access keys on
// the menus, the shortcuts of the commands, Tab between the panes, copying
// from the list, ending the program, and the About box. Keys go in as the
// keyboard gives them (window_driver.hpp, press), to whatever has the
// keyboard focus; the file dialogs are answered through the platform's hook.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "corvalin/build_info.hpp"
#include "platform/application.hpp"
#include "platform/main_thread.hpp"
#include "platform/menu.hpp"
#include "platform/message_box.hpp"
#include "platform/open_dialog.hpp"
#include "platform/sound.hpp"
#include "ui/Unit1.hpp"
#include "window_driver.hpp"

using namespace std::string_literals;

namespace {

namespace window = corvalin_test::window;
using Texts = std::vector<std::string>;

std::string fixture(const std::string& name) {
  return window::system_path(CORVALIN_FIXTURES "/"s + name);
}

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetMessageBeepHook([this](platform::UINT) { ++beeps; });
    platform::Application().OnException = [this](platform::TObject*, const std::exception& e) {
      errors.push_back(e.what());
    };
    platform::SetDialogHook([this](const std::string& title) -> std::optional<std::string> {
      dialogs.push_back(title);
      return chosen;
    });
    window::open();
  }
  void TearDown() override {
    window::close();
    platform::SetDialogHook(nullptr);
    platform::Application().OnException = nullptr;
    platform::SetMessageBeepHook(nullptr);
  }

  // Settings in both panes, the focus in the list.
  void paste(const std::string& text) {
    window::set_clipboard(text);
    window::choose("Edit", "Paste in x264/x265 SEI parameters");
    ASSERT_EQ(window::focus(), "list");
  }

  int beeps = 0;
  Texts errors;
  Texts dialogs;                      // the titles of the dialogs asked for
  std::optional<std::string> chosen;  // what the user picks in them
};

// One '&' before a letter in each caption (a "&&" shows an '&' and marks
// nothing), the letter another in each menu, as the widgets hold them.
TEST_F(Keyboard, EveryMenuAndItemHasAnAccessKeyOfItsOwn) {
  const Texts bar = window::menu_captions("");
  EXPECT_EQ(bar.size(), 5u);
  std::vector<Texts> menus{bar};
  for (const std::string& entry : bar) {
    const Texts items = window::menu_captions(window::without_access_keys(entry));
    if (!items.empty()) menus.push_back(items);
  }
  EXPECT_EQ(menus.size(), 5u) << "every bar entry but Exit has a drop-down";
  for (const Texts& menu : menus) {
    std::set<char> letters;
    for (const std::string& caption : menu) {
      SCOPED_TRACE(caption);
      std::vector<char> marked;
      for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') marked.push_back(caption[i + 1]);
        ++i;
      }
      ASSERT_EQ(marked.size(), 1u);
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(marked[0])));
      EXPECT_TRUE(letters.insert(static_cast<char>(std::toupper(marked[0]))).second)
          << "the letter is taken already";
    }
  }
  // The program's captions come back as set, marks included.
  EXPECT_EQ(Form1->Paste1->Caption(), "&Paste in x264/x265 SEI parameters");
  EXPECT_EQ(Form1->Exit1->Caption(), "E&xit");
}

TEST_F(Keyboard, AltAndTheLetterOpenAMenuAndTheLetterChoosesItsItem) {
  const struct {
    const char* name;
    Texts keys;
    Texts places;
  } menus[] = {
      {"File", {"Alt+F"}, {"menu File"}},
      {"Edit", {"Alt+E"}, {"menu Edit"}},
      {"Options", {"Alt+O"}, {"menu Options"}},
      {"Help", {"Alt+H"}, {"menu Help"}},
      {"on to the next entry", {"Alt+F", "Right"}, {"menu File", "menu Edit"}},
      {"Esc closes the drop-down", {"Alt+O", "Esc", "Esc"}, {"menu Options", "menu", ""}},
      // F10 leads into the bar (on Linux with its first drop-down open).
      {"F10", {"F10", "Down"}, {"", "menu File"}},
  };
  for (const auto& row : menus) {
    SCOPED_TRACE(row.name);
    Texts places = window::press(row.keys);
    ASSERT_EQ(places.size(), row.places.size());
    // Where F10 alone leaves the keyboard is the platform's.
    if (row.keys.front() == "F10") places.front() = "";
    EXPECT_EQ(places, row.places);
    // Leaving the menu gives the focus back.
    EXPECT_EQ(window::focus(), "left pane");
  }

  window::set_clipboard("ref=3 me=hex");
  EXPECT_EQ(window::press({"Alt+E", "P"}), (Texts{"menu Edit", ""}));
  EXPECT_EQ(window::entries(), (Texts{"ref=3 ", "me=hex "}));
  EXPECT_EQ(beeps, 1);

  EXPECT_EQ(window::press({"Alt+O", "S"}), (Texts{"menu Options", ""}));
  EXPECT_TRUE(window::checked("Options", "Sort List"));
  EXPECT_EQ(window::entries(), (Texts{"me=hex ", "ref=3 "}));

  window::press({"Alt+E", "R"});
  EXPECT_EQ(window::clipboard(), "--me hex --ref 3 ");
  window::press({"Alt+E", "L"});
  EXPECT_EQ(window::clipboard(), "ref=3 me=hex ");
  EXPECT_TRUE(errors.empty());
}

TEST_F(Keyboard, ShortcutsRunTheCommands) {
  // The settings paste, from the list and from the left pane.
  window::set_clipboard("ref=3 me=hex");
  EXPECT_EQ(window::press({"Ctrl+Shift+V"}), Texts{""});
  EXPECT_EQ(window::entries(), (Texts{"ref=3 ", "me=hex "}));
  EXPECT_EQ(beeps, 1);
  Form1->m1->SetFocus();
  window::set_clipboard("b=2");
  window::press({"Ctrl+Shift+V"});
  EXPECT_EQ(window::entries(), Texts{"b=2 "});
  EXPECT_EQ(window::left_pane(), "b=2 ");
  EXPECT_EQ(beeps, 2);

  // Ctrl+O and Ctrl+D ask for a file as their menu items do.
  chosen = fixture("x264-medium.264");
  window::press({"Ctrl+O"});
  EXPECT_EQ(window::caption(), "Corvalin 0.5 - x264-medium.264");
  EXPECT_EQ(window::entries().size(), 47u);
  chosen = fixture("x264-slow.264");
  window::press({"Ctrl+D"});
  ASSERT_NE(Form1->CompareForm1, nullptr);
  EXPECT_EQ(dialogs, (Texts{"Open", "Compare With"}));
  EXPECT_TRUE(errors.empty());
}

// Ctrl+V runs the settings paste wherever it would paste nothing else; in
// the left pane it pastes into the text, as in any edit field.
TEST_F(Keyboard, CtrlVPastesTheSettingsUnlessTheLeftPaneHasTheFocus) {
  paste("ref=3 me=hex");
  window::set_clipboard("b=2 a=1");
  EXPECT_EQ(window::focus(), "list");
  window::press({"Ctrl+V"});
  EXPECT_EQ(window::entries(), (Texts{"b=2 ", "a=1 "}));
  EXPECT_EQ(beeps, 2);

  Form1->m1->SetFocus();
  Form1->m1->SetSelStart(0);
  window::set_clipboard("x=9 ");
  window::press({"Ctrl+V"});
  EXPECT_EQ(window::left_pane(), "x=9 b=2 a=1 ");
  EXPECT_EQ(window::entries(), (Texts{"b=2 ", "a=1 "}));
  EXPECT_EQ(beeps, 2);
  EXPECT_TRUE(errors.empty());
}

TEST_F(Keyboard, CtrlCCopiesTheSelectedEntryInTheListAndTheSelectionInThePane) {
  paste("ref=3 me=hex name=caf\xe9");
  window::click_entry(1);
  window::set_clipboard("before");
  window::press({"Ctrl+C"});
  EXPECT_EQ(window::clipboard(), "me=hex ");
  window::press({"Down", "Ctrl+C"});
  EXPECT_EQ(window::clipboard(), "name=caf\xe9 ");

  // The pane's highlight is what its own Ctrl+C copies.
  window::click_entry(0);
  EXPECT_EQ(window::press({"Shift+Tab"}), Texts{""});
  ASSERT_EQ(window::focus(), "left pane");
  window::press({"Ctrl+C"});
  EXPECT_EQ(window::clipboard(), "ref=3 ");
  EXPECT_TRUE(errors.empty());
}

// The empty list at start is a stop too; it shows the focus
// (ListBox.AnEmptyListShowsThatItHasTheFocus).
TEST_F(Keyboard, TabGoesFromPaneToPaneAndNowhereElse) {
  const struct {
    const char* key;
    const char* focus;
  } steps[] = {
      {"Tab", "list"},       {"Tab", "left pane"},
      {"Tab", "list"},       {"Shift+Tab", "left pane"},
      {"Shift+Tab", "list"}, {"Shift+Tab", "left pane"},
  };
  for (const bool loaded : {false, true}) {
    SCOPED_TRACE(loaded ? "after a paste" : "at start");
    if (loaded) {
      paste("ref=3 me=hex");
      Form1->m1->SetFocus();
    }
    ASSERT_EQ(window::focus(), "left pane");
    for (const auto& step : steps) {
      SCOPED_TRACE(step.key);
      window::press({step.key});
      EXPECT_EQ(window::focus(), step.focus);
    }
  }
  // Tab in the pane moves on and types nothing.
  EXPECT_EQ(window::left_pane(), "ref=3 me=hex ");
}

// Ctrl+Q where that ends programs (Linux); on Windows the system's Alt+F4.
TEST_F(Keyboard, TheQuitKeysEndTheMessageLoop) {
  const std::string quit = platform::QuitShortCut().empty() ? "Alt+F4" : platform::QuitShortCut();
  platform::PostToMainThread([quit] { (void)window::press({quit}); });
  // Run returns only when the loop ends; a hang here fails the test by timeout.
  platform::Application().Run();
  EXPECT_TRUE(errors.empty());
}

TEST_F(Keyboard, F1AndHelpShowTheAboutBoxWhichClosesByKeyOrOk) {
  const struct {
    const char* name;
    Texts keys;
    Texts places;
  } ways[] = {
      {"F1, Esc", {"F1", "Esc"}, {"box", ""}},
      {"F1, OK", {"F1", "Click OK"}, {"box", ""}},
      {"Help menu, Return", {"Alt+H", "A", "Return"}, {"menu Help", "box", ""}},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    window::set_clipboard("ref=3");
    window::choose("Edit", "Paste in x264/x265 SEI parameters");
    EXPECT_EQ(window::press(way.keys), way.places);
    const window::Box box = window::last_box();
    EXPECT_EQ(box.title, "About Corvalin");
    EXPECT_TRUE(holds(box.text, "Corvalin 0.5\n")) << box.text;
    EXPECT_TRUE(holds(box.text, "Copyright (c) 2026 Corvalin developers")) << box.text;
    EXPECT_TRUE(holds(box.text, "MIT License")) << box.text;
    EXPECT_TRUE(holds(box.text,
                      "x264 r1795-r1801, r1802-r2035, r2036-r2710, r2711-r2867, "
                      "r2868-r2936, r2937-r3192; x265 2.4-2.9, 3.0-3.0, 3.1-3.3, "
                      "3.4-3.6, 4.0-4.2."))
        << box.text;
    EXPECT_TRUE(holds(box.text, platform::ToolkitVersion())) << box.text;
    EXPECT_EQ(holds(box.text, "Windows Vista"), *corvalin::build_info::system_requirement != 0)
        << box.text;
    // The keyboard is back where it was.
    EXPECT_EQ(window::focus(), "list");
  }
  EXPECT_TRUE(holds(platform::ToolkitVersion(), "Qt 6.") ||
              holds(platform::ToolkitVersion(), "Win32 on Windows "))
      << platform::ToolkitVersion();
  EXPECT_TRUE(errors.empty());
}

}  // namespace
