// Test support: what "no control overlaps" means in every window, on every
// backend: each control shown with room of its own inside the client area,
// none on top of another.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/form.hpp"
#include "window_driver.hpp"

namespace corvalin_test::window {

using NamedControls = std::vector<std::pair<std::string, platform::TWinControl*>>;

inline void expect_apart(platform::TForm& form, const NamedControls& controls) {
  const Rect client = client_area(form);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const auto& [name, control] = controls[i];
    SCOPED_TRACE(name);
    const Rect rect = rect_of(*control);
    EXPECT_GT(rect.width(), 0);
    EXPECT_GT(rect.height(), 0);
    EXPECT_GE(rect.left, client.left);
    EXPECT_GE(rect.top, client.top);
    EXPECT_LE(rect.right, client.right);
    EXPECT_LE(rect.bottom, client.bottom);
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      SCOPED_TRACE(controls[j].first);
      const Rect other = rect_of(*controls[j].second);
      const bool apart = rect.right <= other.left || other.right <= rect.left ||
                         rect.bottom <= other.top || other.bottom <= rect.top;
      EXPECT_TRUE(apart);
    }
  }
}

}  // namespace corvalin_test::window
