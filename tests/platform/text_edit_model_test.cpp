// The edit field's model without a window: what the keys, the clipboard
// commands and undo do to the bytes, the caret and the selection.
#include "platform/common/text_edit_model.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

using namespace std::string_literals;

namespace {

using platform::TextEditModel;
using Ends = std::pair<std::size_t, std::size_t>;  // anchor, caret

// The anchor comes first and stays put while the caret moves, so a selection made backwards has
// the larger number first, as in {3, 1}.
Ends ends(const TextEditModel& model) {
  return {model.anchor(), model.caret()};
}

// Each row sets a text and a selection, runs one edit and compares the text, both ends and whether
// anything changed. Offsets count bytes, so a CR LF takes two. Rows that only move the caret
// return false themselves, which also makes the loop check that moving leaves no undo step.
TEST(TextEditModel, EditsAndCaretSteps) {
  const struct {
    const char* name;
    std::string text;
    Ends selected;
    std::function<bool(TextEditModel&)> edit;  // whether the text changed
    std::string after;
    Ends selection;
    bool changed;
  } rows[] = {
      {"typing at the caret",
       "a=1 b=2",
       {3, 3},
       [](auto& m) { return m.type('0'); },
       "a=10 b=2",
       {4, 4},
       true},
      {"typing replaces the selection, caret before anchor",
       "a=1 b=2",
       {3, 2},
       [](auto& m) { return m.type('7'); },
       "a=7 b=2",
       {3, 3},
       true},
      {"Enter inserts CR LF",
       "ab",
       {1, 1},
       [](auto& m) { return m.type('\r'); },
       "a\r\nb",
       {3, 3},
       true},
      {"Backspace takes a CR LF as one",
       "a\r\nb",
       {3, 3},
       [](auto& m) { return m.type('\b'); },
       "ab",
       {1, 1},
       true},
      {"Backspace behind a lone LF takes one byte",
       "a\nb",
       {2, 2},
       [](auto& m) { return m.type('\b'); },
       "ab",
       {1, 1},
       true},
      {"Backspace at the start changes nothing",
       "ab",
       {0, 0},
       [](auto& m) { return m.type('\b'); },
       "ab",
       {0, 0},
       false},
      {"Backspace removes the selection only",
       "abcd",
       {1, 3},
       [](auto& m) { return m.type('\b'); },
       "ad",
       {1, 1},
       true},
      {"control characters and DEL are not typed",
       "ab",
       {1, 1},
       [](auto& m) { return m.type('\x01') || m.type('\x16') || m.type('\x7f') || m.type('\0'); },
       "ab",
       {1, 1},
       false},
      {"high bytes are typed as they are",
       "ab",
       {1, 1},
       [](auto& m) { return m.type('\xe9') && m.type('\xff') && m.type('\x80'); },
       "a\xe9\xff\x80"
       "b",
       {4, 4},
       true},
      {"Delete before a CR LF takes both",
       "a\r\nb",
       {1, 1},
       [](auto& m) { return m.delete_forward(); },
       "ab",
       {1, 1},
       true},
      {"Delete at the end changes nothing",
       "ab",
       {2, 2},
       [](auto& m) { return m.delete_forward(); },
       "ab",
       {2, 2},
       false},
      {"Delete takes the selection",
       "a=1 b=2",
       {0, 4},
       [](auto& m) { return m.delete_forward(); },
       "b=2",
       {0, 0},
       true},
      {"inserted bytes stop at byte 0",
       "ab",
       {1, 1},
       [](auto& m) { return m.replace_selection("x\0y"s); },
       "axb",
       {2, 2},
       true},
      {"inserting only byte 0 into no selection changes nothing",
       "ab",
       {1, 1},
       [](auto& m) { return m.replace_selection("\0y"s); },
       "ab",
       {1, 1},
       false},
      {"text holding byte 0 is edited around it",
       "a\0b"s,
       {2, 2},
       [](auto& m) { return m.type('\b'); },
       "ab",
       {1, 1},
       true},
      {"Right steps over CR LF",
       "a\r\nb",
       {1, 1},
       [](auto& m) {
         // The caret goes from 1 to 3 and does not stop at 2, between CR and LF.
         m.right(false, false);
         return false;
       },
       "a\r\nb",
       {3, 3},
       false},
      {"Left steps over CR LF",
       "a\r\nb",
       {3, 3},
       [](auto& m) {
         m.left(false, false);
         return false;
       },
       "a\r\nb",
       {1, 1},
       false},
      {"a lone CR is a byte of its own",
       "a\rb",
       {2, 2},
       [](auto& m) {
         // Without an LF behind it the CR is no line break, so one step goes from 2 to 1.
         m.left(false, false);
         return false;
       },
       "a\rb",
       {1, 1},
       false},
      {"Shift+Right extends the selection",
       "abc",
       {0, 0},
       [](auto& m) {
         // Two steps move the caret to 2 while the anchor stays at 0.
         m.right(true, false);
         m.right(true, false);
         return false;
       },
       "abc",
       {0, 2},
       false},
      {"Shift+Left from a selection moves its caret end",
       "abc",
       {1, 3},
       [](auto& m) {
         // The caret goes from 3 to 2; the selection shrinks and does not collapse.
         m.left(true, false);
         return false;
       },
       "abc",
       {1, 2},
       false},
      {"Left collapses a selection to its start",
       "abcd",
       {3, 1},
       [](auto& m) {
         // The start is the smaller offset, here the caret's own, so the caret stays at 1 and does
         // not step on to 0.
         m.left(false, false);
         return false;
       },
       "abcd",
       {1, 1},
       false},
      {"Right collapses a selection to its end",
       "abcd",
       {3, 1},
       [](auto& m) {
         // The larger offset is the anchor's, so the caret jumps from 1 to 3.
         m.right(false, false);
         return false;
       },
       "abcd",
       {3, 3},
       false},
      {"Left at the start and Right at the end stay",
       "ab",
       {0, 0},
       [](auto& m) {
         // Tries both edges in one row: the first step has nowhere to go from 0, then the caret is
         // put at 2 and the last step has nowhere to go either.
         m.left(false, true);
         m.move_caret(2, false);
         m.right(false, true);
         return false;
       },
       "ab",
       {2, 2},
       false},
      {"Ctrl+Right goes past the word and its blanks",
       "ref=3 \t me=7",
       {0, 0},
       [](auto& m) {
         // The word takes offsets 0 to 4, since "=" belongs to it. The space, tab and space at 5
         // to 7 are skipped too, which leaves the caret on the "m" at 8.
         m.right(false, true);
         return false;
       },
       "ref=3 \t me=7",
       {8, 8},
       false},
      {"Ctrl+Left from inside a word",
       "ref=3 me=7",
       {8, 8},
       [](auto& m) {
         // Offset 8 is the "=" inside "me=7", so the step ends at that word's own start, 6.
         m.left(false, true);
         return false;
       },
       "ref=3 me=7",
       {6, 6},
       false},
      {"Ctrl+Left over a line break to the word before",
       "ab\r\n  cd",
       {6, 6},
       [](auto& m) {
         // From 6 the step passes two spaces and the CR LF back to 2, then the word "ab" to 0. The
         // anchor stays at 6 because the selection is extended.
         m.left(true, true);
         return false;
       },
       "ab\r\n  cd",
       {6, 0},
       false},
      {"byte 0 and high bytes belong to words",
       "a\0\xe9 b"s,
       {0, 0},
       [](auto& m) {
         // Bytes 0 to 2 form one word, the space at 3 is skipped and the caret stops at 4.
         m.right(false, true);
         return false;
       },
       "a\0\xe9 b"s,
       {4, 4},
       false},
      {"select clamps both ends",
       "abc",
       {0, 0},
       [](auto& m) {
         // Both offsets lie past the 3 bytes of text, so each is cut to 3 and nothing is selected.
         m.select(9, 7);
         return false;
       },
       "abc",
       {3, 3},
       false},
      {"select all",
       "a\r\nb",
       {1, 1},
       [](auto& m) {
         // The caret ends at 4, the length in bytes with CR and LF counted singly.
         m.select_all();
         return false;
       },
       "a\r\nb",
       {0, 4},
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TextEditModel model;
    model.set_text(row.text);
    // Must follow set_text, because the offsets are clamped to the text the model holds.
    model.select(row.selected.first, row.selected.second);
    EXPECT_EQ(row.edit(model), row.changed);
    EXPECT_EQ(model.text(), row.after);
    EXPECT_EQ(ends(model), row.selection);
    // An edit that changed nothing must not leave an undo step, or the next undo would appear to
    // do nothing.
    EXPECT_EQ(model.can_undo(), row.changed);
  }
}

TEST(TextEditModel, TheWordAroundAnOffset) {
  const struct {
    const char* name;
    std::size_t at;
    Ends word;
  } rows[] = {
      {"inside a word", 2, {0, 5}},          {"at a word's end", 5, {0, 5}},
      {"at a word's start", 6, {6, 10}},     {"between blanks", 11, {11, 11}},
      {"behind a line break", 14, {14, 16}}, {"past the end", 99, {14, 16}},
  };
  TextEditModel model;
  // The words lie at 0 to 5, 6 to 10 and 14 to 16, and the whole text has 16 bytes. Offset 5
  // touches the first word's end and still finds it. Offset 11 has a space before it and a tab
  // after it, so the result is empty. 99 is cut to 16.
  model.set_text("ref=3 me=7 \t\r\nb\xe9");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(model.word_at(row.at), row.word);
  }
}

TEST(TextEditModel, UndoSwapsOneStepSoASecondRedoes) {
  TextEditModel model;
  model.set_text("a=1 b=2");
  EXPECT_FALSE(model.undo());
  model.select(2, 3);
  ASSERT_TRUE(model.type('9'));
  ASSERT_TRUE(model.type('0'));  // the undo step is the text before the last edit
  EXPECT_EQ(model.text(), "a=90 b=2");
  // Takes back only the "0", as there is a single step. It also stores the text it replaces, so
  // the next undo brings "a=90 b=2" back with the caret at 4.
  EXPECT_TRUE(model.undo());
  EXPECT_EQ(model.text(), "a=9 b=2");
  EXPECT_EQ(ends(model), Ends(3, 3));
  EXPECT_TRUE(model.undo());
  EXPECT_EQ(model.text(), "a=90 b=2");
  EXPECT_EQ(ends(model), Ends(4, 4));
  // Backspace's undo gives the removed step back selected.
  model.set_text("a\r\nb");
  // Setting a text drops the undo step of the text before it.
  EXPECT_FALSE(model.can_undo());
  model.select(3, 3);
  ASSERT_TRUE(model.type('\b'));
  ASSERT_TRUE(model.undo());
  EXPECT_EQ(model.text(), "a\r\nb");
  EXPECT_EQ(ends(model), Ends(1, 3));
}

TEST(TextEditModel, ClipboardCommandsTakeAndGiveText) {
  TextEditModel model;
  model.set_text("ref=3 me=7\xff");
  // No value is different from an empty text, so a caller can tell that there is nothing to put on
  // the clipboard.
  EXPECT_EQ(model.copy(), std::nullopt);  // an empty selection gives nothing
  EXPECT_EQ(model.cut(), std::nullopt);
  EXPECT_FALSE(model.can_undo());

  // Selected backwards: copy and cut take the bytes between the two ends, whichever is first.
  model.select(6, 0);
  EXPECT_EQ(model.copy(), "ref=3 ");
  EXPECT_EQ(model.text(), "ref=3 me=7\xff");
  EXPECT_EQ(model.cut(), "ref=3 ");
  EXPECT_EQ(model.text(), "me=7\xff");
  EXPECT_EQ(ends(model), Ends(0, 0));

  // The caret stands before the high byte, so the 6 pasted bytes move it from 4 to 10 and the high
  // byte stays last.
  model.select(4, 4);
  EXPECT_TRUE(model.paste("ref=3 "));
  EXPECT_EQ(model.text(), "me=7ref=3 \xff");
  EXPECT_EQ(ends(model), Ends(10, 10));
  // Clipboard text goes in up to its first byte 0.
  model.select(0, 0);
  EXPECT_TRUE(model.paste("x\0y"s));
  EXPECT_EQ(model.text(), "xme=7ref=3 \xff");
  // An empty paste with no selection also leaves the undo step alone: the undo below still takes
  // out the "x".
  EXPECT_FALSE(model.paste(""));
  EXPECT_TRUE(model.undo());
  EXPECT_EQ(model.text(), "me=7ref=3 \xff");

  // The text has 11 bytes, so 12 is clamped and the copy runs to the end, high byte included.
  model.select(1, 12);
  EXPECT_EQ(model.copy(), "e=7ref=3 \xff");
}

}  // namespace
