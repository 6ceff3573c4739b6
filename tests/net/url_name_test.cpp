#include "net/url_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace corvalin::net {
namespace {

TEST(UrlName, TellsUrlsFromPaths) {
  const struct {
    const char* name;
    const char* text;
    bool url;
  } cases[] = {
      {"http", "http://h/a.mkv", true},
      {"https", "https://h/a.mkv", true},
      {"scheme in capitals", "HTTPS://h/a.mkv", true},
      {"file scheme", "file:///a.mkv", false},
      {"ftp", "ftp://h/a.mkv", false},
      {"path", "/srv/http/a.mkv", false},
      {"relative path that starts like one", "http:/a.mkv", false},
      {"scheme alone", "https", false},
      {"empty", "", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(is_url(row.text), row.url);
  }
}

TEST(UrlName, TakesTheCredentialsOut) {
  const struct {
    const char* name;
    std::string url;
    std::string shown;
    std::string credentials;
  } cases[] = {
      {"user and password", "https://u:p@h/a", "https://h/a", "u:p"},
      {"user only", "http://u@h:8080/a", "http://h:8080/a", "u"},
      {"'@' in the password", "https://u:p@ss@h/a?x=@", "https://h/a?x=@", "u:p@ss"},
      {"'@' only behind the host", "https://h/a@b?c@d#e@f", "https://h/a@b?c@d#e@f", ""},
      {"'@' in the query of a bare host", "https://h?u@x", "https://h?u@x", ""},
      {"none", "https://h/a", "https://h/a", ""},
      {"bytes beyond ASCII and byte 0", std::string("https://\xc3\xa9:\0\xff@h/\xff", 17),
       "https://h/\xff", std::string("\xc3\xa9:\0\xff", 5)},
      {"no scheme", "u:p@h", "u:p@h", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(without_credentials(row.url), row.shown);
    EXPECT_EQ(credentials_of(row.url), row.credentials);
  }
}

TEST(UrlName, NamesTheLastPathSegmentDecoded) {
  const struct {
    const char* name;
    std::string url;
    std::string file_name;
  } cases[] = {
      {"plain", "https://h/clips/a.mkv", "a.mkv"},
      {"percent-encoded", "https://h/My%20Clip%C3%A9.mkv", "My Clip\xc3\xa9.mkv"},
      {"query and fragment", "https://h/a.mp4?token=x/y#t=1/2", "a.mp4"},
      {"encoded slash", "https://h/a%2Fb.ts", "a/b.ts"},
      {"control bytes stay encoded", "https://h/a%00b%0a%7F.ts", "a%00b%0a%7F.ts"},
      {"byte 0xff", "https://h/%FF.ts", "\xff.ts"},
      {"broken escapes", "https://h/a%2.ts%", "a%2.ts%"},
      {"folder: the host", "https://u:p@h:81/clips/", "h:81"},
      {"host alone", "http://h", "h"},
      {"host and query", "http://h?x=/a", "h"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(url_file_name(row.url), row.file_name);
  }
}

TEST(UrlName, GivesTheCredentialsBackOnlyToTheRequest) {
  const std::string given = "https://reader:s3cret@example.invalid/x.mkv";
  const std::string shown = shown_url(given);
  EXPECT_EQ(shown, "https://example.invalid/x.mkv");
  EXPECT_EQ(url_to_open(shown), given);
  EXPECT_EQ(url_to_open("https://example.invalid/other.mkv"), "https://example.invalid/other.mkv");
  EXPECT_EQ(shown_url("https://example.invalid/y.mkv"), "https://example.invalid/y.mkv");
}

}  // namespace
}  // namespace corvalin::net
