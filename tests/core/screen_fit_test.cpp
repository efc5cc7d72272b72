/*
 * Checks the arithmetic that fits a root node to a canvas, the choice of a channel from parsed
 * JSON, the hiding of nodes by channel, and a device-to-path map. The pure functions are called
 * directly on their inputs. The component tests need a HeadlessDriver and build their nodes
 * detached, because a component's fields must be filled before its node joins the scene.
 */
#include "core_test_env.h"
#include "engine/runtime/headless_driver.h"
#include "services/build_config.h"
#include "services/canvas_fix.h"
#include "services/channel_config.h"
#include "services/channel_object.h"

namespace coretest {
namespace {

// The first three numbers go into Compute, the last two are the expected result. The width has no
// field because it must come out as 1080 in each case.
struct FitCase {
  const char* name;
  float w, h, pixelWidth;
  float height;
  float scale;
};

class CanvasFixTest : public ::testing::TestWithParam<FitCase> {};

// The expected scales divide by the pixel width less one: "Wide" gives 2048 / 1920 * 1080 / 1535 =
// 0.7505, where 1536 would give 0.7500. The tolerance of 1e-4 is tight enough to tell the two
// apart.
TEST_P(CanvasFixTest, RootSizeAndScaleFollowTheAspect) {
  const FitCase& c = GetParam();
  CanvasFix::Fit fit = CanvasFix::Compute(c.w, c.h, c.pixelWidth);
  EXPECT_FLOAT_EQ(fit.size.x, 1080.0f);
  EXPECT_NEAR(fit.size.y, c.height, 0.01f);
  EXPECT_NEAR(fit.scale, c.scale, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, CanvasFixTest,
    ::testing::Values(
        // Taller than 16:9: the root takes the whole height.
        FitCase{"Tall", 1080.0f, 2340.0f, 1080.0f, 2340.0f, 1080.0f / 1079.0f},
        // Wider than 9:16: 1080 x 1920, scaled down (2048 / 1920 / (1535 / 1080)).
        FitCase{"Wide", 1536.0f, 2048.0f, 1536.0f, 1920.0f, 2048.0f / 1920.0f * 1080.0f / 1535.0f},
        FitCase{"Exact", 1080.0f, 1920.0f, 1080.0f, 1920.0f, 1080.0f / 1079.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasFixComponent, SizesTheRootUnderItsParentAndSwitchesTheBarsOn) {
  zv::HeadlessDriver driver;
  auto parent = zv::Node::CreateRect("Canvas");
  parent->SetSizeDelta({1536.0f, 2048.0f});
  zv::Node* root = parent->CreateRectChild("UIRoot");
  auto* fix = root->AddComponent<CanvasFix>();
  zv::Node* bar = parent->CreateRectChild("Bar");
  bar->SetActive(false);
  fix->black.push_back(bar);
  // Joining the scene is what triggers the fit: no frame is run before the checks. The bar
  // therefore has to be in the black list by now.
  driver.scene().root()->AddChild(std::move(parent));
  EXPECT_FLOAT_EQ(root->size().x, 1080.0f);
  EXPECT_NEAR(root->size().y, 1920.0f, 0.01f);
  EXPECT_LT(root->localScale().x, 1.0f);
  EXPECT_TRUE(bar->activeSelf());
}

TEST(ChannelConfigTest, ChoosesByIdAndFallsBackToTheReleaseChannel) {
  auto channels = ChannelConfig::Parse(R"([
    {"channelName": "正式", "channelId": "release", "adNetwork": false},
    {"channelName": "测试", "channelId": "test", "channeShopLink": "s", "channeForumlLink": "f"},
    {"channelName": "谷歌", "channelId": "Google", "isChinaChannel": false}
  ])");
  ASSERT_EQ(channels.size(), 3u);
  EXPECT_EQ(ChannelConfig::Choose(channels, "Google").channelName, "谷歌");
  // This entry leaves adNetwork out, so a missing key has to read as true.
  EXPECT_TRUE(ChannelConfig::Choose(channels, "Google").adNetwork);
  EXPECT_EQ(ChannelConfig::Choose(channels, "").channelId, "release");
  EXPECT_FALSE(ChannelConfig::Choose(channels, "").adNetwork);
  EXPECT_EQ(ChannelConfig::Choose(channels, "nope").channelId, "release");
  // An empty list has no entry to fall back to, so the release channel must come from Choose
  // itself.
  EXPECT_EQ(ChannelConfig::Choose({}, "nope").channelId, "release");
  // In the object form the key supplies the channelId that the entry itself lacks.
  auto keyed = ChannelConfig::Parse(R"({"zqr": {"channelName": "Z"}})");
  ASSERT_EQ(keyed.size(), 1u);
  EXPECT_EQ(keyed[0].channelId, "zqr");
  // The authored channels hold the default.
  EXPECT_EQ(ChannelConfig::Choose(ChannelConfig::LoadAll(), "test").channelId, "test");
}

class ChannelObjectTest : public CoreTest {};

// The running channel is "test". An empty list hides the node, just as a list without "test" does.
TEST_F(ChannelObjectTest, ShownOnlyOnListedChannels) {
  struct Case {
    std::vector<std::string> list;
    bool shown;
  };
  for (const Case& c : {Case{{}, false}, Case{{"Google"}, false}, Case{{"Google", "test"}, true}}) {
    zv::HeadlessDriver driver;
    zv::Node* holder = driver.scene().root()->CreateChild("GameManager");
    auto* gm = holder->AddComponent<GameManager>();
    gm->channel.channelId = "test";
    auto object = zv::Node::Create("Only");
    object->AddComponent<ChannelObject>()->channelName = c.list;
    zv::Node* only = driver.scene().root()->AddChild(std::move(object));
    driver.RunFrames(1);
    EXPECT_EQ(only->activeSelf(), c.shown) << c.list.size();
  }
}

TEST(BuildConfigTest, BuildPathPairsDevicesWithPathsOnce) {
  BuildConfig config;
  config.device = {"phone", "tablet", "tv"};
  config.path = {"out/phone", "out/tablet"};
  const auto& map = config.BuildPath();
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(map.at("tablet"), "out/tablet");
  // "tv" had no path on the first call and was left out of the map. Giving it one now changes
  // nothing, since the map is built once.
  config.path.push_back("out/tv");
  EXPECT_EQ(config.BuildPath().size(), 2u);  // kept from the first read
}

}  // namespace
}  // namespace coretest
