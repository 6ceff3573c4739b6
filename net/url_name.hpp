// URLs in place of paths: which names are URLs, and how they are shown. A URL
// given with a user and password is shown without them everywhere (output,
// captions, messages); only the request gets them back.
#pragma once

#include <string>
#include <string_view>

namespace corvalin::net {

// Whether name is an http:// or https:// URL, the scheme in any case: the
// names read from a web server rather than opened as files.
[[nodiscard]] bool is_url(std::string_view name);

// The URL without the user and password in front of its host:
// "https://u:p@host/a" gives "https://host/a". Anything else as it stands.
[[nodiscard]] std::string without_credentials(std::string_view url);

// The user and password of the URL as written ("u:p" for the example above),
// empty when it has none.
[[nodiscard]] std::string_view credentials_of(std::string_view url);

// The URL's last path segment, percent-decoded: "https://h/a/My%20Clip.mkv?x=1"
// gives "My Clip.mkv". A %XX that stands for a control byte stays as written;
// a path without a last segment ("https://h/", "https://h/a/") gives the host.
[[nodiscard]] std::string url_file_name(std::string_view url);

// url with credentials put in front of its host ("u:p" and "https://h/a"
// give "https://u:p@h/a"); without credentials, or without "://", url as it
// stands. The inverse of without_credentials for a URL that had some.
[[nodiscard]] std::string with_credentials(std::string_view url, std::string_view credentials);

// Text typed where a URL was asked for, as a message quotes it when it is no
// URL (no scheme, "https//", "htp://"): as typed, byte for byte, but without
// whatever stands where a user and password would ("https//u:p@h/a" gives
// "https//h/a", "u:p@h/a" gives "h/a"). For a URL, without_credentials.
[[nodiscard]] std::string typed_url_shown(std::string_view text);

}  // namespace corvalin::net
