/*
 * Checks that the user names and passwords in URL arguments can be taken out and later put back to
 * give exactly the command line that was there before. without_credentials returns the stripped
 * arguments together with a record string, and with_credentials_back needs both. One test makes
 * that round trip, the other pairs fixed arguments with records written by hand that must be
 * refused.
 */
#include "cli/url_hand_over.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvalin::cli {
namespace {

using Arguments = std::vector<std::string>;

TEST(UrlHandOver, TakesTheCredentialsOutAndPutsThemBack) {
  const struct {
    const char* name;
    Arguments given;
    Arguments handed;
  } cases[] = {
      {"no URL", {"corvalin-cli", "-r", "a.mkv"}, {"corvalin-cli", "-r", "a.mkv"}},
      {"two users of one file",
       {"corvalin-cli", "--diff", "http://alice:pw1@h/a.mkv", "http://bob:pw2@h/a.mkv"},
       {"corvalin-cli", "--diff", "http://h/a.mkv", "http://h/a.mkv"}},
      {"a bare URL beside one with a user",
       {"corvalin-cli", "https://h/a.mkv", "https://u:p@h/a.mkv"},
       {"corvalin-cli", "https://h/a.mkv", "https://h/a.mkv"}},
      {"'@', ':' and digits in the password",
       {"corvalin-cli", "http://u:1 2:@3@h/x"},
       {"corvalin-cli", "http://h/x"}},
      {"byte 0 and bytes beyond ASCII",
       {"corvalin-cli", std::string("http://\xff:\0p@h/", 14)},
       {"corvalin-cli", "http://h/"}},
      {"a path that looks like credentials",
       {"corvalin-cli", "u:p@h/a.mkv"},
       {"corvalin-cli", "u:p@h/a.mkv"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const HandedOver handed = without_credentials(row.given);
    EXPECT_EQ(handed.arguments, row.handed);
    EXPECT_EQ(with_credentials_back(handed.arguments, handed.records), row.given);
  }
}

TEST(UrlHandOver, RefusesRecordsThatDoNotFitTheArguments) {
  // A record is an argument index, a space, a byte count, a colon and that many bytes. Index 0 is
  // the program name, so "1 3:u:p" would fit the URL here, while 2 is a plain file and 3 is past
  // the end.
  const Arguments handed{"corvalin-cli", "http://h/a", "a.mkv"};
  const struct {
    const char* name;
    std::string records;
  } cases[] = {
      {"index beyond the arguments", "3 3:u:p"},
      {"an argument that is no URL", "2 3:u:p"},
      {"longer than the records", "1 9:u:p"},
      {"empty credentials", "1 0:"},
      {"no length", "1 u:p"},
      {"no index", " 3:u:p"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(with_credentials_back(handed, row.records), std::nullopt);
  }
  // Empty records are valid, unlike empty credentials: the arguments come back unchanged instead
  // of nullopt.
  EXPECT_EQ(with_credentials_back(handed, ""), handed);
}

}  // namespace
}  // namespace corvalin::cli
