/*
 * Holds the three exports of a list of entries, items_as_excel, items_as_param and items_as_text,
 * to exact expected bytes. One table sends each entry through all three on its own, so a row shows
 * how the same bytes come out as a tab-separated row, as command-line switches and as a plain
 * line. A second test joins two entries and passes an empty list, which must give empty text.
 */
#include "core/exports.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

// The first "=" divides name from value and later ones belong to the value: "a=b=c " gives the
// cells "a" and "b=c ".
TEST(Exports, EachEntryGivesItsRowAndPiece) {
  const struct {
    const char* name;
    std::string entry;
    // A row ends in a carriage return alone. A switch still gets its tab, with a single space as
    // its value.
    std::string excel;
    // The quote that keeps a spreadsheet from evaluating a cell must not appear here: "@SUM(1)=2 "
    // gives "--@SUM(1) 2 ".
    std::string param;
  } cases[] = {
      {"name and value", "ref=3 ", "ref\t3 \r", "--ref 3 "},
      {"switch without equals", "wpp ", "wpp\t \r", "--wpp "},
      {"several equals", "a=b=c ", "a\tb=c \r", "--a b=c "},
      {"empty name", "=5 ", "\t5 \r", "-- 5 "},
      {"empty value", "crf= ", "crf\t \r", "--crf  "},
      // An entry cut at its byte 0 has no trailing space; it keeps its value.
      {"no trailing space", "ref=3", "ref\t3 \r", "--ref 3 "},
      {"switch without trailing space", "wpp", "wpp\t \r", "--wpp "},
      {"lone space", " ", "\t \r", "-- "},
      {"empty entry", "", "\t \r", "-- "},
      {"high bytes", "\xe9=\x80\xff ", "\xe9\t\x80\xff \r", "--\xe9 \x80\xff "},
      {"tab inside", "a=1\tb ", "a\t1\tb \r", "--a 1\tb "},
      // Cells a spreadsheet would evaluate show as text; numbers stay.
      {"formula value", "keyint==cmd|'!A0 ", "keyint\t'=cmd|'!A0 \r", "--keyint =cmd|'!A0 "},
      {"formula name", "@SUM(1)=2 ", "'@SUM(1)\t2 \r", "--@SUM(1) 2 "},
      {"negative number stays", "chroma_qp_offset=-2 ", "chroma_qp_offset\t-2 \r",
       "--chroma_qp_offset -2 "},
      {"negative number without trailing space", "crf=-1.5", "crf\t-1.5 \r", "--crf -1.5 "},
      {"lone sign without trailing space", "ref=-", "ref\t- \r", "--ref - "},
      {"pair of negatives", "deblock=-1:-1 ", "deblock\t'-1:-1 \r", "--deblock -1:-1 "},
      {"formula behind a tab inside", "a=1\t=2 ", "a\t1\t'=2 \r", "--a 1\t=2 "},
      {"formula behind line breaks", "a=1\r\n@2\n=3", "a\t1\r\n'@2\n'=3 \r", "--a 1\r\n@2\n=3 "},
      // x265's joined entry: a piece per word, which a paste joins again; the
      // row's cells are cut at the first "=", which a paste joins by it.
      {"joined words", "conformance-window-offsets right=0 bottom=0 ",
       "conformance-window-offsets right\t0 bottom=0 \r",
       "--conformance-window-offsets --right 0 --bottom 0 "},
      {"joined words without trailing space", "conformance-window-offsets right=0 bottom=0",
       "conformance-window-offsets right\t0 bottom=0\r",
       "--conformance-window-offsets --right 0 --bottom 0 "},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The view borrows row.entry, which stays alive in the table.
    const std::vector<std::string_view> entries = {row.entry};
    EXPECT_EQ(corvalin::items_as_excel(entries), row.excel);
    EXPECT_EQ(corvalin::items_as_param(entries), row.param);
    // The plain text leaves the entry's bytes alone, without adding a missing trailing space.
    EXPECT_EQ(corvalin::items_as_text(entries), row.entry + "\r\n");
  }
}

TEST(Exports, ListsJoinInOrderAndEmptyListGivesEmptyText) {
  const std::vector<std::string_view> entries = {"ref=3 ", "wpp "};
  // Each piece carries its own ending, so a list is plain concatenation.
  EXPECT_EQ(corvalin::items_as_text(entries), "ref=3 \r\nwpp \r\n");
  EXPECT_EQ(corvalin::items_as_excel(entries), "ref\t3 \rwpp\t \r");
  EXPECT_EQ(corvalin::items_as_param(entries), "--ref 3 --wpp ");
  EXPECT_EQ(corvalin::items_as_text({}), "");
  EXPECT_EQ(corvalin::items_as_excel({}), "");
  EXPECT_EQ(corvalin::items_as_param({}), "");
}
