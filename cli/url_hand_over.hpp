// How corvalin-cli hands the credentials of URLs to its URL reader: a record
// per argument that had some, over an inherited pipe whose descriptor the
// environment variable names. Never on a command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalin::cli {

// The environment variable that names the pipe's descriptor.
inline constexpr const char* credentials_pipe_variable = "CORVALIN_URL_CREDENTIALS_FD";

struct HandedOver {
  std::vector<std::string> arguments;  // the URLs without their credentials
  std::string records;                 // what goes over the pipe
};

// arguments with every URL's user and password taken out, and the records
// that put them back (with_credentials_back).
[[nodiscard]] HandedOver without_credentials(const std::vector<std::string>& arguments);

// The arguments with the credentials of records back in place; nullopt when
// the records are not what without_credentials wrote for as many arguments.
[[nodiscard]] std::optional<std::vector<std::string>> with_credentials_back(
    std::vector<std::string> arguments, std::string_view records);

}  // namespace corvalin::cli
