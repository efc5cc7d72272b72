/*
 * Reads the analytics file back line by line as JSON; the overload that takes a kind filters what
 * the full read returns.
 */
#include "sdk_test_env.h"

#include <fstream>

namespace sdktest {

std::vector<nlohmann::json> SdkTest::AnalyticsLines() const {
  std::vector<nlohmann::json> out;
  // A missing file reads as no lines, so the result is empty.
  std::ifstream in(dataDir_ / "analytics.jsonl");
  std::string line;
  while (std::getline(in, line)) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not a JSON line: " << line;
    out.push_back(j);
  }
  return out;
}

std::vector<nlohmann::json> SdkTest::AnalyticsLines(const std::string& kind) const {
  std::vector<nlohmann::json> out;
  for (auto& j : AnalyticsLines())
    if (j.value("kind", "") == kind) out.push_back(j);
  return out;
}

}  // namespace sdktest
