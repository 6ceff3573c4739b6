// A path as the system's wide file calls take it on Windows: from the
// length on where the plain form fails (wherever long paths are not enabled
// system-wide), the "\\?\" form, which reaches 32,767 characters; the system
// then takes it as written, so it is made absolute and normalised ("/" to
// "\", "." and ".." resolved) first. A shorter path stays as given.
#pragma once

#include <string>

namespace corvalin {

[[nodiscard]] std::wstring system_path(const std::string& path);

}  // namespace corvalin
