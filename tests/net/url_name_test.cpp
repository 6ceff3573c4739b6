/*
 * Runs tables of text through the functions that recognise a URL, split the user and password off
 * it, put them back and pick a name to show. The expectations fit together: what
 * without_credentials and credentials_of take apart, with_credentials must join again, and
 * typed_url_shown also covers text that is_url turns down. Rows holding byte 0 build their string
 * with an explicit length, because a plain literal would end at that byte.
 */
#include "net/url_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace corvalin::net {
namespace {

// A URL here needs http or https in either case followed by "://", so "http:/a.mkv" with its
// single slash still counts as a path.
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

// The query and fragment are cut off and the path split before decoding, so the %2F in "a%2Fb.ts"
// becomes a slash inside the name and does not shorten it to "b.ts". Escapes for control bytes and
// incomplete escapes stay as written. With no last segment the host stands in, with its port but
// without credentials.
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

TEST(UrlName, PutsCredentialsBackInFrontOfTheHost) {
  const struct {
    const char* name;
    std::string shown;
    std::string credentials;
    std::string given;
  } cases[] = {
      {"user and password", "https://h/a", "u:p", "https://u:p@h/a"},
      {"'@' in the password", "https://h/a?x=@", "u:p@ss", "https://u:p@ss@h/a?x=@"},
      {"none", "https://h/a", "", "https://h/a"},
      {"no scheme", "h/a", "u:p", "h/a"},
      {"byte 0 in the password", "http://h/", std::string("u:\0p", 4),
       std::string("http://u:\0p@h/", 14)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(with_credentials(row.shown, row.credentials), row.given);
    // The way back is checked only where credentials were really inserted. In the row without a
    // scheme "h/a" comes back unchanged, so "u:p" could not be read from it again.
    if (!row.credentials.empty() && is_url(row.shown)) {
      EXPECT_EQ(without_credentials(row.given), row.shown);
      EXPECT_EQ(credentials_of(row.given), row.credentials);
    }
  }
}

// What a message quotes of text typed as a URL that is none: never the
// password, and never a corrected scheme.
TEST(UrlName, QuotesTypedTextWithoutItsCredentials) {
  // Text without a proper scheme is cut as well: in "https//u:secret@h/a.mkv" only "u:secret@"
  // goes and the faulty start stays. An '@' behind the first slash of "h/a@b" belongs to the path
  // and is kept.
  const struct {
    const char* name;
    std::string typed;
    std::string shown;
  } cases[] = {
      {"no scheme", "u:secret@h/a.mkv", "h/a.mkv"},
      {"colon missing", "https//u:secret@h/a.mkv", "https//h/a.mkv"},
      {"one slash", "https:/u:secret@h/a.mkv", "https:/h/a.mkv"},
      {"scheme misspelt stays misspelt", "htp://h/x", "htp://h/x"},
      {"misspelt scheme with credentials", "htp://u:secret@h/x", "htp://h/x"},
      {"a URL", "https://u:secret@h/a", "https://h/a"},
      {"'@' only in the path", "h/a@b", "h/a@b"},
      {"'@' in the password", "u:p@ss@h/a", "h/a"},
      {"plain words", "not a url", "not a url"},
      {"empty", "", ""},
      {"bytes beyond ASCII and byte 0", std::string("\xff:\0@h/\x80", 7), std::string("h/\x80", 3)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(typed_url_shown(row.typed), row.shown);
    EXPECT_EQ(typed_url_shown(row.typed).find("secret"), std::string::npos);
  }
}

}  // namespace
}  // namespace corvalin::net
