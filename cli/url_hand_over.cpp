/*
 * Moves URL credentials out of an argument list into one string of records, and puts them back
 * from it. Both directions rely on the argument order staying the same, since a record finds its
 * argument by index.
 */
#include "cli/url_hand_over.hpp"

#include <charconv>

#include "net/url_name.hpp"

namespace corvalin::cli {
namespace {

// A decimal number up to the byte `end`, consumed from text.
std::optional<std::size_t> take_number(std::string_view& text, char end) {
  std::size_t value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must be followed directly by `end`; on overflow, or when the text runs out first,
  // nothing is consumed.
  if (error != std::errc() || stop == text.data() + text.size() || *stop != end) {
    return std::nullopt;
  }
  text.remove_prefix(static_cast<std::size_t>(stop - text.data()) + 1);
  return value;
}

}  // namespace

// A record: the argument's index, a space, the length of its credentials, a
// colon, the credentials' bytes (any bytes).
HandedOver without_credentials(const std::vector<std::string>& arguments) {
  HandedOver handed;
  handed.arguments = arguments;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (!net::is_url(arguments[i])) continue;
    const std::string_view credentials = net::credentials_of(arguments[i]);
    if (credentials.empty()) continue;
    // Credentials of the four bytes u:pw in argument 2 give the record "2 4:u:pw"; the length lets
    // them hold colons and spaces without any escaping.
    handed.records += std::to_string(i) + ' ' + std::to_string(credentials.size()) + ':';
    handed.records += credentials;
    handed.arguments[i] = net::without_credentials(arguments[i]);
  }
  return handed;
}

std::optional<std::vector<std::string>> with_credentials_back(std::vector<std::string> arguments,
                                                              std::string_view records) {
  while (!records.empty()) {
    const std::optional<std::size_t> index = take_number(records, ' ');
    const std::optional<std::size_t> size = take_number(records, ':');
    // An empty credential is never written, so size 0 is refused too; the length is checked
    // against what is left before substr uses it.
    if (!index || !size || *index >= arguments.size() || *size == 0 || *size > records.size() ||
        !net::is_url(arguments[*index])) {
      return std::nullopt;
    }
    arguments[*index] = net::with_credentials(arguments[*index], records.substr(0, *size));
    records.remove_prefix(*size);
  }
  return arguments;
}

}  // namespace corvalin::cli
