// The left pane as the backend's own window: where its lines break, and what
// typing, the keys and the clipboard do to its bytes through the edit
// control's messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/clipboard.hpp"
#include "platform/form.hpp"
#include "platform/memo.hpp"
#include "platform/win32/native.hpp"
#include "platform/win32/text_layout.hpp"

#include "main_window_layout.hpp"
#include "message_pump.hpp"

using namespace std::string_literals;

namespace {

using platform::win32::ByteWidths;
using platform::win32::extend_line_starts;
using platform::win32::line_of;
using platform::win32::line_starts;

using platform::win32::native;

// Checks line layout as plain functions over byte widths, then drives the pane of a shown main
// window with real window messages and compares bytes, selection and clipboard. The layout tests
// mostly give a byte one pixel, so wrap widths read as byte counts and the expected line starts
// can be counted by hand. The pane tests go through Pane, whose constructor shows the form and
// pumps messages before anything is sent. Its helpers send synchronously, so results are read
// straight after a call. Text must be set before a selection, since selections are offsets into
// it.
ByteWidths one_pixel_each() {
  ByteWidths widths;
  widths.fill(1);
  // A line break takes no room, so "aaaaaaaaaa" followed by CR LF would still count as 10 wide.
  widths['\r'] = widths['\n'] = 0;
  return widths;
}

TEST(TextLayout, LinesBreakAfterSpacesAndAtLineBreaks) {
  const struct {
    const char* name;
    std::string text;
    // The width in pixels at which lines wrap; 0 turns wrapping off, and only line breaks start
    // new lines then.
    int wrap;
    // Byte offsets at which lines start. The first is 0 even for empty text, and a break at the
    // very end opens an empty last line: "a\nb\n" has 4 bytes and its last start is 4. In "aaaa
    // bbbb cccc" the first ten bytes, trailing space included, fill the line, so the next starts
    // at 10.
    std::vector<std::size_t> starts;
  } rows[] = {
      {"empty", "", 10, {0}},
      {"fits", "abc", 10, {0}},
      {"CR LF", "a\r\nb", 10, {0, 3}},
      {"LF alone, break at the end", "a\nb\n", 10, {0, 2, 4}},
      {"lone CR is a byte", "a\rb", 10, {0}},
      {"after the spaces in front of the word that overflows", "aaaa bbbb cccc", 10, {0, 10}},
      {"a run of spaces never overflows", "ab          cd", 10, {0, 12}},
      {"a word wider than the line breaks at the edge", std::string(25, 'a'), 10, {0, 10, 20}},
      {"a long word after a short one starts its own line",
       "a " + std::string(12, 'b'),
       10,
       {0, 2, 12}},
      {"exactly full", "aaaaaaaaaa", 10, {0}},
      {"no wrapping", std::string(25, 'a') + " b", 0, {0}},
      {"narrower than a byte: one byte per line", "abc", 1, {0, 1, 2}},
  };
  const ByteWidths widths = one_pixel_each();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(line_starts(row.text, widths, row.wrap), row.starts);
  }
  // The line of an offset is the last one whose start is not beyond it. Offsets past the last
  // start, however far, belong to the last line: 99 gives index 2.
  const std::vector<std::size_t> starts{0, 10, 12};
  EXPECT_EQ(line_of(starts, 0), 0u);
  EXPECT_EQ(line_of(starts, 9), 0u);
  EXPECT_EQ(line_of(starts, 10), 1u);  // where a line starts, the later line
  EXPECT_EQ(line_of(starts, 99), 2u);
}

TEST(TextLayout, WidthsOfTheFont) {
  ByteWidths widths = one_pixel_each();
  widths['W'] = 5;
  // "WW" is 10 wide; the space after it still fits, the next W does not.
  EXPECT_EQ(line_starts("WW W", widths, 10), (std::vector<std::size_t>{0, 3}));
  // Without a space to break after, the word is cut at the edge: two letters make 5 + 5 = 10, a
  // third would make 15.
  EXPECT_EQ(line_starts("WWW", widths, 10), (std::vector<std::size_t>{0, 2}));
}

// The pane lays a long text out a part at a time; the parts, wherever they
// stop, join up to the layout of the whole.
TEST(TextLayout, LaidOutInPartsAsAWhole) {
  std::string text;
  // Mixes the cases that decide a break: 23-byte words wider than both wrap widths, short words,
  // single spaces, runs of three, and CR LF. The first piece, i = 0, is a long word followed by CR
  // LF.
  for (int i = 0; text.size() < 3000; ++i) {
    text += i % 7 == 0 ? std::string(23, 'w') : "p" + std::to_string(i) + "=1";
    text += i % 11 == 0 ? "\r\n" : (i % 5 == 0 ? "   " : " ");
  }
  const ByteWidths widths = one_pixel_each();
  for (const int wrap : {0, 10, 17}) {
    SCOPED_TRACE(wrap);
    const std::vector<std::size_t> whole = line_starts(text, widths, wrap);
    // A step of 1 stops just past the newest line start, 9 falls near a line's width, and 400
    // spans many wrapped lines in one part.
    for (const std::size_t step : {std::size_t{1}, std::size_t{9}, std::size_t{400}}) {
      SCOPED_TRACE(step);
      std::vector<std::size_t> starts{0};
      std::size_t until = 0;
      int parts = 0;
      // The call appends to `starts` and returns true once the text is laid out to its end, so
      // that last call is not counted in `parts`. The caller seeds `starts` with 0 and must move
      // `until` past the last start before calling again.
      while (!extend_line_starts(text, widths, wrap, starts, until)) {
        // Each part lays out past `until`, and only a line beyond it.
        EXPECT_GT(starts.back(), until);
        until = starts.back() + step;
        ++parts;
      }
      EXPECT_EQ(starts, whole);
      // Makes sure the work really was split. Without wrapping only CR LF starts a line, which
      // gives too few lines for this count, and larger steps take many lines at once.
      if (wrap != 0 && step == 1) {
        EXPECT_GT(parts, 100);
      }
    }
  }
}

// The main window's arrangement, shown, with the pane's messages and keys.
struct Pane : corvalin_test::MainWindowLayout {
  Pane() {
    form->Show();
    corvalin_test::pump_messages();
  }

  ::LRESULT send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const {
    // SendMessageA returns after the window procedure has dealt with the message, so callers can
    // check its effect without pumping.
    return ::SendMessageA(native(memo->Handle()), message, wparam, lparam);
  }
  void type(const std::string& keys) const {
    // Where char is signed, '\xe9' would widen to a huge WPARAM; going through unsigned char keeps
    // it 0xE9.
    for (const char c : keys) send(WM_CHAR, static_cast<unsigned char>(c));
  }
  // A key with Shift and Ctrl as given, as the keyboard's state reports them.
  void key(WPARAM key, bool shift = false, bool control = false) const {
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    // The high bit, 0x80, marks a key as held down. The state belongs to this thread, which is
    // also the one that handles the message.
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = control ? 0x80 : 0;
    ::SetKeyboardState(state);
    // Sent directly, the key passes no TranslateMessage and no WM_CHAR follows, so the pane has to
    // act on the key-down itself.
    send(WM_KEYDOWN, key);
    // Releases both keys again, or the next plain key would be taken as a Shift or Ctrl
    // combination.
    state[VK_SHIFT] = state[VK_CONTROL] = 0;
    ::SetKeyboardState(state);
  }
};

TEST(TextPane, EditsChangeTheBytesAsAnEditControlWould) {
  const struct {
    const char* name;
    std::string text;
    // Start and end as EM_SETSEL takes them, the end exclusive; equal values place the caret.
    std::pair<DWORD, DWORD> selected;
    std::function<void(const Pane&)> edit;
    std::string after;
    // CR and LF count as a byte each. In "abcd\r\nabcd" the second line starts at 6, so Down from
    // column 2 lands at 6 + 2 = 8.
    std::pair<DWORD, DWORD> selection;
  } rows[] = {
      {"typing at the caret",
       "a=1 b=2",
       {3, 3},
       [](const Pane& p) { p.type("0"); },
       "a=10 b=2",
       {4, 4}},
      {"typing replaces the selection",
       "a=1 b=2",
       {2, 3},
       [](const Pane& p) { p.type("77"); },
       "a=77 b=2",
       {4, 4}},
      {"Enter inserts CR LF", "ab", {1, 1}, [](const Pane& p) { p.type("\r"); }, "a\r\nb", {3, 3}},
      {"Backspace takes a CR LF as one",
       "a\r\nb",
       {3, 3},
       [](const Pane& p) { p.type("\b"); },
       "ab",
       {1, 1}},
      {"Backspace at the start does nothing",
       "ab",
       {0, 0},
       [](const Pane& p) { p.type("\b"); },
       "ab",
       {0, 0}},
      {"control characters are not typed",
       "ab",
       {1, 1},
       [](const Pane& p) { p.type("\x01\x03\x16\x7f"); },
       "ab",
       {1, 1}},
      {"high bytes are typed as they are",
       "ab",
       {1, 1},
       [](const Pane& p) { p.type("\xe9"); },
       "a\xe9"
       "b",
       {2, 2}},
      {"Delete before a CR LF",
       "a\r\nb",
       {1, 1},
       [](const Pane& p) { p.key(VK_DELETE); },
       "ab",
       {1, 1}},
      {"Delete at the end does nothing",
       "ab",
       {2, 2},
       [](const Pane& p) { p.key(VK_DELETE); },
       "ab",
       {2, 2}},
      {"WM_CLEAR removes the selection",
       "a=1 b=2",
       {0, 4},
       [](const Pane& p) { p.send(WM_CLEAR); },
       "b=2",
       {0, 0}},
      {"undo brings back text and selection",
       "a=1 b=2",
       {2, 3},
       [](const Pane& p) {
         p.type("9");
         p.send(EM_UNDO);
       },
       "a=1 b=2",
       {2, 3}},
      {"undo twice redoes",
       "a=1",
       {3, 3},
       [](const Pane& p) {
         p.type("0");
         p.send(EM_UNDO);
         // The second undo reverses the first: "a=10" goes back to "a=1" and then to "a=10" again,
         // with the caret after the typed 0.
         p.send(EM_UNDO);
       },
       "a=10",
       {4, 4}},
      {"Shift+Right extends the selection",
       "abc",
       {0, 0},
       [](const Pane& p) {
         p.key(VK_RIGHT, true);
         p.key(VK_RIGHT, true);
       },
       "abc",
       {0, 2}},
      {"Ctrl+Right goes past the word and its spaces",
       "ref=3 me=7",
       {0, 0},
       [](const Pane& p) { p.key(VK_RIGHT, false, true); },
       "ref=3 me=7",
       {6, 6}},
      {"Ctrl+Left from inside a word",
       "ref=3 me=7",
       {8, 8},
       [](const Pane& p) { p.key(VK_LEFT, false, true); },
       "ref=3 me=7",
       {6, 6}},
      {"Ctrl+A selects everything",
       "a\r\nb",
       {1, 1},
       [](const Pane& p) { p.key('A', false, true); },
       "a\r\nb",
       {0, 4}},
      {"Home and End of the line",
       "ab\r\ncd",
       {5, 5},
       [](const Pane& p) {
         p.key(VK_HOME, true);
         // The anchor stays at 5 while the caret moves to the line's start at 4 and then to its
         // end at 6, so the selection ends as 5 to 6.
         p.key(VK_END, true);
       },
       "ab\r\ncd",
       {5, 6}},
      {"Ctrl+End",
       "ab\r\ncd",
       {0, 0},
       [](const Pane& p) { p.key(VK_END, false, true); },
       "ab\r\ncd",
       {6, 6}},
      {"Down keeps the column",
       "abcd\r\nabcd",
       {2, 2},
       [](const Pane& p) { p.key(VK_DOWN); },
       "abcd\r\nabcd",
       {8, 8}},
  };
  // One window serves all rows; each row sets its own text and selection before its edit.
  Pane pane;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    pane.memo->SetText(row.text);
    pane.send(EM_SETSEL, row.selected.first, static_cast<LPARAM>(row.selected.second));
    row.edit(pane);
    EXPECT_EQ(pane.memo->Text(), row.after);
    EXPECT_EQ(pane.selection(), row.selection);
  }
}

TEST(TextPane, ClipboardKeysAndMessages) {
  Pane pane;
  pane.memo->SetText("ref=3 me=7");
  pane.send(EM_SETSEL, 0, 6);
  // The six bytes cut include the space after "ref=3". The caret is left with nothing selected,
  // which the copy checks below depend on.
  pane.send(WM_CUT);
  EXPECT_EQ(pane.memo->Text(), "me=7");
  EXPECT_EQ(platform::Clipboard().AsText(), "ref=3 ");

  // An empty selection copies nothing: the clipboard keeps what it had.
  pane.send(WM_COPY);
  pane.key('C', false, true);
  EXPECT_EQ(platform::Clipboard().AsText(), "ref=3 ");

  pane.send(EM_SETSEL, 4, 4);
  pane.key('V', false, true);
  EXPECT_EQ(pane.memo->Text(), "me=7ref=3 ");
  // What the clipboard holds goes in up to its first byte 0.
  platform::Clipboard().SetAsText("x"s + '\0' + "y");
  pane.send(EM_SETSEL, 0, 0);
  pane.send(WM_PASTE);
  EXPECT_EQ(pane.memo->Text(), "xme=7ref=3 ");

  // In "xme=7ref=3 " bytes 1 to 5 are "me=7", so cutting them joins the x to "ref=3 ".
  pane.send(EM_SETSEL, 1, 5);
  pane.key('X', false, true);
  EXPECT_EQ(pane.memo->Text(), "xref=3 ");
  EXPECT_EQ(platform::Clipboard().AsText(), "me=7");
}

TEST(TextPane, TextMessagesGiveTheBytes) {
  Pane pane;
  // One long paragraph, as a large paste makes it; every byte comes back.
  std::string text;
  // The pieces come to 1,288,890 bytes without a single line break, so lengths and offsets need
  // more than 16 bits. The byte 0xE9 shows that values above ASCII survive the round trip.
  for (int i = 0; i < 100'000; ++i) text += "param" + std::to_string(i) + "=" + "\xe9 ";
  ASSERT_TRUE(::SetWindowTextA(native(pane.memo->Handle()), text.c_str()));
  corvalin_test::pump_messages();
  EXPECT_EQ(pane.send(WM_GETTEXTLENGTH), static_cast<LRESULT>(text.size()));
  EXPECT_EQ(pane.memo->Text(), text);
  EXPECT_EQ(pane.selection(), std::make_pair(DWORD{0}, DWORD{0}));

  // A buffer too small takes what fits, ended by byte 0.
  char small[6] = {'#', '#', '#', '#', '#', '#'};
  // The size passed includes the ending 0 and the result does not: 6 gives 5 bytes of text. The
  // '#' filling means the string below ends after "param" only if that 0 was written.
  EXPECT_EQ(pane.send(WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 5);
  EXPECT_EQ(std::string(small), "param");

  // The selection at the far end is scrolled to and read back exactly.
  pane.memo->SetSelStart(static_cast<int>(text.size()) - 3);
  pane.memo->SetSelLength(3);
  EXPECT_EQ(pane.memo->SelStart(), static_cast<int>(text.size()) - 3);
  EXPECT_EQ(pane.memo->SelLength(), 3);
  corvalin_test::pump_messages();
}

}  // namespace
