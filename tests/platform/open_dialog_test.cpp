/*
 * Checks the name-filter text for a file dialog without opening one: the ready-made list for
 * streams, split at ";;" as Qt separates entries, then small lists built by hand.
 */
#include "platform/open_dialog.hpp"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "platform/qt/latin1.hpp"

TEST(OpenDialog, FilterOffersVideoStreamsFirstThenAllFiles) {
  const std::string text = platform::dialog_filter_text(platform::stream_file_filters());
  EXPECT_EQ(text.substr(0, text.find(" (")), "Video streams");
  EXPECT_NE(text.find(";;All files (*)"), std::string::npos);
  EXPECT_EQ(text.back(), ')');
  // Qt's own reading of the filter: the patterns of each entry.
  const QStringList entries = QString::fromStdString(text).split(";;");
  ASSERT_EQ(entries.size(), 2);
  for (const char* pattern :
       {"*.264", "*.265", "*.mp4", "*.mkv", "*.ts", "*.m2ts", "*.avi", "*.mov", "*.webm"}) {
    SCOPED_TRACE(pattern);
    // A space or bracket must follow the pattern, so "*.ts" is not found inside a longer pattern.
    EXPECT_TRUE(entries[0].contains(QString::fromLatin1(pattern) + " ") ||
                entries[0].contains(QString::fromLatin1(pattern) + ")"));
  }
}

TEST(OpenDialog, FilterTextOfAnyList) {
  const struct {
    const char* name;
    std::vector<platform::TFileFilter> filters;
    std::string text;
  } cases[] = {
      {"one entry", {{"Raw", "*.264;*.265"}}, "Raw (*.264 *.265)"},
      {"every file", {{"All", "*.*"}}, "All (*)"},
      {"none", {}, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Semicolons turn into spaces, "*.*" becomes "*", and an empty list gives an empty text.
    EXPECT_EQ(platform::dialog_filter_text(row.filters), row.text);
  }
}
