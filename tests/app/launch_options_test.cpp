/*
 * Checks how ParseLaunchOptions turns a list of arguments into a result holding the options, a
 * help flag and an error text. The tests cover a full command line, the defaults, the stats switch
 * and a table of inputs that must be refused.
 */
#include "platform/launch_options.h"

#include <gtest/gtest.h>

namespace zv::platform {
namespace {

TEST(LaunchOptions, EveryOptionIsRead) {
  // The seed is joined to its option by an equals sign while the other values follow as separate
  // arguments, so both spellings are exercised.
  auto r = ParseLaunchOptions({"--headless", "--data-dir", "saves", "--seed=42", "--script",
                               "a.zscript", "--window", "720x1280", "--fullscreen", "--mute",
                               "--ads", "slow", "--channel", "taptap", "--scene", "widgets"});
  ASSERT_TRUE(r.ok()) << r.error;
  const LaunchOptions& o = r.options;
  EXPECT_TRUE(o.headless && o.fullscreen && o.mute);
  EXPECT_EQ(o.dataDir, "saves");
  // The seed is an optional, so this comparison also fails when no seed was stored.
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.scriptPath, "a.zscript");
  EXPECT_EQ(o.windowWidth, 720);
  EXPECT_EQ(o.windowHeight, 1280);
  EXPECT_EQ(o.adsMode, AdsMode::Slow);
  EXPECT_EQ(o.channel, "taptap");
  EXPECT_EQ(o.sceneName, "widgets");
  EXPECT_FALSE(r.showHelp);
}

TEST(LaunchOptions, DefaultsWithoutArguments) {
  auto r = ParseLaunchOptions({});
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(r.options.headless);
  // A missing seed stays distinct from a seed of 0, so callers can tell that none was asked for.
  EXPECT_FALSE(r.options.seed.has_value());
  EXPECT_EQ(r.options.adsMode, AdsMode::Ready);
  EXPECT_TRUE(ParseLaunchOptions({"--help"}).showHelp);
}

TEST(LaunchOptions, StatsShowTheFrameTimeOverlay) {
  EXPECT_FALSE(ParseLaunchOptions({}).options.stats);
  auto r = ParseLaunchOptions({"--headless", "--stats"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.stats);
  // A switch takes no value, so adding one is an error and is not read as turning it on.
  EXPECT_FALSE(ParseLaunchOptions({"--stats=yes"}).ok());
}

class LaunchOptionErrors : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(LaunchOptionErrors, AreRefusedWithAReason) {
  auto r = ParseLaunchOptions(GetParam());
  EXPECT_FALSE(r.ok());
  // Just the presence of a reason is checked here, so messages can be reworded freely.
  EXPECT_FALSE(r.error.empty());
}

// Several rows catch half-read values: "12abc" begins with a valid number, "720" lacks a height,
// and "0x100" splits at the x into a width of 0 and a height of 100. The seed 99999999999 exceeds
// 4294967295, the largest unsigned 32-bit number. "--data-dir" has no value after it, while
// "--data-dir=" has an empty one.
INSTANTIATE_TEST_SUITE_P(Table, LaunchOptionErrors,
                         ::testing::Values(std::vector<std::string>{"--seed", "-1"},
                                           std::vector<std::string>{"--seed", "12abc"},
                                           std::vector<std::string>{"--seed", "99999999999"},
                                           std::vector<std::string>{"--window", "720"},
                                           std::vector<std::string>{"--window", "0x100"},
                                           std::vector<std::string>{"--ads", "sometimes"},
                                           std::vector<std::string>{"--data-dir"},
                                           std::vector<std::string>{"--data-dir="},
                                           std::vector<std::string>{"--headless=yes"},
                                           std::vector<std::string>{"--frobnicate"}));

}  // namespace
}  // namespace zv::platform
