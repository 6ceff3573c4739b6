/*
 * Takes URLs apart by searching for their marker characters, without checking that they are well
 * formed. authority_of finds the range between "://" and the next '/', '?' or '#', and the
 * functions that strip, name or read the credentials of a URL split that range at its last '@'.
 * Text without "://" gets an empty range at its very end, so it comes back from
 * without_credentials unchanged, has no credentials and gives an empty file name. typed_url_shown
 * finds the range by looser rules, for text that lacks "://".
 */
#include "net/url_name.hpp"

#include <algorithm>

namespace corvalin::net {
namespace {

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only text is folded, so prefix has to be in lower case already.
bool starts_with_folded(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lower(text[i]) != prefix[i]) return false;
  }
  return true;
}

// Where the authority (user, host, port) of a URL begins and ends.
struct Authority {
  std::size_t begin = 0;
  std::size_t end = 0;
};

Authority authority_of(std::string_view url) {
  const std::size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return {url.size(), url.size()};
  const std::size_t begin = scheme_end + 3;
  return {begin, std::min(url.find_first_of("/?#", begin), url.size())};
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string percent_decoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' without two hex digits behind it is copied as it stands. The output is not scanned
    // again, so "%2541" gives "%41" and not "A".
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
        hex_value(text[i + 2]) >= 0) {
      const auto byte =
          static_cast<unsigned char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      if (byte >= 0x20 && byte != 0x7f) {
        decoded.push_back(static_cast<char>(byte));
        i += 2;
        continue;
      }
    }
    decoded.push_back(text[i]);
  }
  return decoded;
}

}  // namespace

bool is_url(std::string_view name) {
  return starts_with_folded(name, "http://") || starts_with_folded(name, "https://");
}

std::string_view credentials_of(std::string_view url) {
  const Authority authority = authority_of(url);
  const std::string_view part = url.substr(authority.begin, authority.end - authority.begin);
  const std::size_t at = part.rfind('@');
  return at == std::string_view::npos ? std::string_view() : part.substr(0, at);
}

std::string without_credentials(std::string_view url) {
  const Authority authority = authority_of(url);
  const std::string_view part = url.substr(authority.begin, authority.end - authority.begin);
  const std::size_t at = part.rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  // The position of the '@' is relative to the authority, hence the sum; the + 1 drops the '@' as
  // well.
  return std::string(url.substr(0, authority.begin)) +
         std::string(url.substr(authority.begin + at + 1));
}

std::string url_file_name(std::string_view url) {
  const Authority authority = authority_of(url);
  const std::size_t path_end = std::min(url.find_first_of("?#", authority.end), url.size());
  const std::string_view path = url.substr(authority.end, path_end - authority.end);
  const std::size_t slash = path.rfind('/');
  const std::string_view segment = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (!segment.empty()) return percent_decoded(segment);
  std::string_view host = url.substr(authority.begin, authority.end - authority.begin);
  if (const std::size_t at = host.rfind('@'); at != std::string_view::npos)
    host.remove_prefix(at + 1);
  return std::string(host);
}

std::string with_credentials(std::string_view url, std::string_view credentials) {
  const std::size_t scheme_end = url.find("://");
  if (credentials.empty() || scheme_end == std::string_view::npos) return std::string(url);
  std::string given(url.substr(0, scheme_end + 3));
  // The credentials go in byte for byte, the form in which credentials_of returns them.
  given += credentials;
  given += '@';
  given += url.substr(scheme_end + 3);
  return given;
}

std::string typed_url_shown(std::string_view text) {
  if (text.find("://") != std::string_view::npos) return without_credentials(text);
  // Where the authority would begin: behind a "//" ("https//"), behind a
  // scheme and its slashes ("https:/"), else at the start ("u:p@h").
  std::size_t begin = 0;
  if (const std::size_t slashes = text.find("//"); slashes != std::string_view::npos) {
    begin = slashes + 2;
  } else if (const std::size_t colon = text.find(':');
             colon != std::string_view::npos && colon + 1 < text.size() && text[colon + 1] == '/') {
    begin = colon + 1;
    while (begin < text.size() && text[begin] == '/') ++begin;
  }
  const std::size_t end = std::min(text.find_first_of("/?#", begin), text.size());
  // In "u:p@h/a" the first colon has no '/' behind it, so begin is 0, end 5 and at 3, which leaves
  // "h/a". In "https:/u:p@h" begin is 7, which gives "https:/h".
  const std::size_t at = text.substr(begin, end - begin).rfind('@');
  if (at == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, begin)) + std::string(text.substr(begin + at + 1));
}

}  // namespace corvalin::net
