// Which options go together: the rules in the order they are tried, each
// with the usage error it gives.
#pragma once

#include <span>

#include "cli/options.hpp"

namespace corvalin::cli {

struct UsageRule {
  // Whether options break the rule.
  bool (*broken)(const Options& options);
  const char* message;
};

// Every rule, the first broken one the error.
[[nodiscard]] std::span<const UsageRule> usage_rules();

// The message of the first rule options break (after resolve); nullptr when
// they keep them all.
[[nodiscard]] const char* usage_problem(const Options& options);

}  // namespace corvalin::cli
