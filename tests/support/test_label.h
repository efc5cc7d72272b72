#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zv::test {

// The name of the running test, for a scratch folder's label.
inline std::string CurrentTestLabel(std::string_view prefix) {
  std::string label(prefix);
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    label += std::string("-") + info->name();
  return label;
}

}  // namespace zv::test
