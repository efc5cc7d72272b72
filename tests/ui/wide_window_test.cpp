/*
 * Checks how the game's page fits windows that are wider or taller than its portrait shape:
 * colours must reach the window edges, overlays must cover the sides, and the layout must refit
 * after a resize. Each test boots the real main scene through the fixture, steps it with the
 * driver, then reads back pixels or node boxes. The driver owns the scene, so node pointers taken
 * in a test hold only until the next Boot or TearDown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_scene.h"
#include "core/core_test_env.h"
#include "core/game_manager.h"
#include "engine/render/display.h"
#include "engine/render/pixels.h"
#include "engine/render/renderer.h"
#include "engine/runtime/headless_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/edge_fill.h"
#include "engine/ui/image.h"
#include "platform/ads/ad_sdk.h"
#include "platform/launch_options.h"
#include "sdk/ad_manager.h"
#include "ui/game_manager_screens.h"
#include "ui/leave_level_card.h"
#include "ui/level_select.h"
#include "ui/text_dialogue.h"
#include "ui/title_panel.h"
#include "ui/ui_widgets.h"

namespace {

// The tolerance lies between one and two steps of an 8-bit channel: a value off by 1/255 passes,
// one off by 2/255 fails. Alpha is not compared.
bool Near(const zv::Color& a, const zv::Color& b) {
  constexpr float kTolerance = 1.5f / 255.0f;
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
         std::abs(a.b - b.b) <= kTolerance;
}

// Walks the tree depth first and appends to out without clearing it; whether a node is active is
// not asked.
void CollectEdgeFills(zv::Node* n, std::vector<zv::EdgeFill*>& out) {
  for (auto* fill : n->GetComponents<zv::EdgeFill>()) out.push_back(fill);
  for (auto& child : n->children()) CollectEdgeFills(child.get(), out);
}

// The main scene on a headless display of a chosen shape, booted to the title.
class WideWindowTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Straight to the title; a test that wants the logo puts it back.
    GameManager::isShowLogo = true;
  }
  void TearDown() override {
    driver_.reset();
    CoreTest::TearDown();
    zv::Display::Instance().Close();
    GameManager::isShowLogo = false;
  }

  // The scene is built inside the driver's constructor, so GameManager::instance is read only
  // after it. Tests that change isShowLogo or the launch options must do so before this call.
  GameManager* Boot(int width, int height, bool headless = true) {
    zv::DisplayOptions options;
    options.headless = headless;
    options.width = width;
    options.height = height;
    EXPECT_TRUE(zv::Display::Instance().Open(options)) << zv::Display::Instance().lastError();
    driver_ = std::make_unique<zv::HeadlessDriver>([](zv::Scene& s) { BuildMainScene(s); });
    gm_ = GameManager::instance.get();
    driver_->Advance(1.0);
    return gm_;
  }

  zv::Pixels Frame() {
    zv::Pixels px;
    EXPECT_TRUE(zv::Display::Instance().ReadPixels(px));
    return px;
  }

  // Points on both sides of a 1600 x 900 output, clear of the 506-pixel page column in
  // its middle and of the title's sun.
  void ExpectSides(const zv::Color& expected) {
    const zv::Pixels px = Frame();
    // The column is 900 * 9 / 16 = 506.25 pixels wide, from about 547 to 1053. The four x values
    // give each side one point near the window edge and one about halfway to the column.
    for (int x : {3, 270, 1330, 1596})
      for (int y : {5, 450, 895}) {
        const zv::Color seen = px.At(x, y);
        EXPECT_TRUE(Near(seen, expected))
            << "at " << x << "," << y << ": " << seen.r << " " << seen.g << " " << seen.b;
      }
  }

  // Falls back to the clear colour when there is no level or no backdrop node, so the caller
  // asserts full alpha before it trusts the colour.
  zv::Color LevelBackdrop() const {
    LevelObject* level = gm_->currentLevel.get();
    if (!level) return zv::Color::Clear();
    zv::Node* backdrop = level->node()->FindChild("Backdrop");
    return backdrop ? backdrop->GetComponent<zv::Image>()->color() : zv::Color::Clear();
  }

  std::unique_ptr<zv::HeadlessDriver> driver_;
  GameManager* gm_ = nullptr;
};

TEST_F(WideWindowTest, TheLogoTheTitleAndTheLevelSelectionCarryTheirPageToTheWindowEdges) {
  // Undoes the fixture's setting before Boot, so this run starts at the logo.
  GameManager::isShowLogo = false;
  Boot(1600, 900);
  ASSERT_TRUE(gm_->LogoUI->activeInHierarchy());
  ExpectSides(ui_widgets::kInk);

  ASSERT_TRUE(driver_->RunUntil(
      [&] { return GameManagerScreens::Of(gm_)->titlePanel->node()->activeInHierarchy(); }, 5.0));
  driver_->Advance(1.0);
  ExpectSides(ui_widgets::kPaper);

  // The title has to close first: both screens expect the same paper colour, so a title left open
  // could satisfy the check meant for the level selection.
  GameManagerScreens::Of(gm_)->titlePanel->Close();
  GameManagerScreens::Of(gm_)->levelSelect->Show();
  driver_->Advance(1.0);
  ExpectSides(ui_widgets::kPaper);
}

TEST_F(WideWindowTest, TheDialogueShadeCoversTheSides) {
  Boot(1600, 900);
  GameManagerScreens::Of(gm_)->titlePanel->Close();
  GameManagerScreens::Of(gm_)->textDialogue->Show("你好");
  driver_->Advance(1.0);
  ASSERT_TRUE(GameManagerScreens::Of(gm_)->textDialogue->node()->activeInHierarchy());
  ExpectSides(zv::Color(0.09f, 0.1f, 0.16f, 1.0f));
}

// A level drawn on the page and levels whose world is drawn in a view on it.
struct LevelCase {
  const char* name;
  const char* levelName;
};
class WideLevelTest : public WideWindowTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(WideLevelTest, TheLevelsBackdropCoversTheSides) {
  Boot(1600, 900);
  GameManagerScreens::Of(gm_)->titlePanel->Close();
  gm_->EnterLevel(gm_->levelSystem->GetItemPtrByName(GetParam().levelName));
  // The level is not expected right after EnterLevel; frames run until it exists, for at most 6
  // seconds.
  ASSERT_TRUE(driver_->RunUntil([&] { return gm_->currentLevel.get() != nullptr; }, 6.0));
  driver_->Advance(0.5);
  const zv::Color backdrop = LevelBackdrop();
  // An opaque backdrop is seen on screen in its own colour, which makes the comparison with pixels
  // valid.
  ASSERT_EQ(backdrop.a, 1.0f);
  ExpectSides(backdrop);
}

// The pixel box of a node on its canvas.
zv::PixelRect Box(const zv::Node* n) {
  // The node must sit under a canvas. Its rect goes through the world matrix first and then the
  // canvas-to-pixel matrix, so the result can be compared with window coordinates.
  const zv::Canvas* canvas = n->GetComponentInParent<zv::Canvas>();
  return zv::Renderer::Bounds(canvas->CanvasToPixels() * n->WorldMatrix(), n->rect());
}

TEST_F(WideWindowTest, TheRewardedVideoKeepsToTheColumnUnderAWindowWideDim) {
  zv::platform::LaunchOptions options;
  options.adsGiven = true;  // as --ads: the simulated SDK
  // Set before Boot so that the scene starts with the simulated ads already chosen.
  zv::platform::LaunchOptions::SetCurrent(options);
  zv::platform::AdSettings ads;
  ads.loadSeconds = 0.0;
  zv::platform::AdSdk::Instance().Configure(ads);
  Boot(1600, 900);
  // Each check first gives the SDK's callbacks up to 20 ms to arrive, then asks whether a video is
  // ready.
  ASSERT_TRUE(driver_->RunUntil(
      [] {
        zv::platform::AdSdk::Instance().WaitForCallbacks(std::chrono::milliseconds(20));
        return ADManager::CanPlayVideo();
      },
      5.0));
  ADManager::PlayVideoAd([](bool) {});
  driver_->RunFrames(1);
  zv::Node* video = driver_->Find("AdOverlay/RewardedVideo");
  ASSERT_TRUE(video && video->activeInHierarchy());

  const zv::PixelRect dim = Box(video);
  EXPECT_LE(dim.x, 0);
  EXPECT_GE(dim.x + dim.w, 1600);
  const zv::PixelRect screen = Box(video->FindChild("Screen"));
  const zv::PixelRect close = Box(video->FindChild("Close"));
  for (const zv::PixelRect& r : {screen, close}) {
    // The column's exact edges are 546.875 and 1053.125; rounding outwards gives 546 and 1054.
    EXPECT_GE(r.x, 546);
    EXPECT_LE(r.x + r.w, 1054);
  }
  EXPECT_LE(close.y + close.h, screen.y) << "the close button stays clear of the video";
}

// The leave card covers the board at both window shapes: around its box every pixel is
// the cover's colour, while before it opened the board showed there.
struct CoverCase {
  int width, height;
  const char* levelName;
};
class LeaveCardCoverTest : public WideWindowTest,
                           public ::testing::WithParamInterface<CoverCase> {};

TEST_P(LeaveCardCoverTest, TheLeaveCardHidesTheBoard) {
  const CoverCase& c = GetParam();
  Boot(c.width, c.height);
  GameManagerScreens::Of(gm_)->titlePanel->Close();
  gm_->EnterLevel(gm_->levelSystem->GetItemPtrByName(c.levelName));
  // A level that exists may still have its time stopped, so this also waits for a time scale above
  // zero, when play is running.
  ASSERT_TRUE(driver_->RunUntil(
      [&] { return gm_->currentLevel.get() != nullptr && driver_->timeScale() > 0.0; }, 8.0));
  driver_->Advance(0.5);
  zv::Node* cardNode = gm_->currentLevel->node()->FindChild("CommonGameUI")->FindChild("LeaveCard");
  ASSERT_NE(cardNode, nullptr);
  // Taken while the card is still closed, because the sample rows are placed around this box
  // before the first frame is read.
  const zv::PixelRect box = Box(cardNode->FindChild("Box"));
  // Rows above and below the card's box, across the whole window.
  std::vector<std::pair<int, int>> points;
  // Four rows of eleven points, 44 in all. At height 900 the outer rows are 45 and 855; the inner
  // two lie midway between the box and the window's top and bottom. At width 540 the columns run
  // from 45 to 495.
  for (int y : {c.height / 20, box.y / 2, box.y + box.h + (c.height - box.y - box.h) / 2,
                c.height - c.height / 20})
    for (int i = 1; i < 12; ++i) points.emplace_back(c.width * i / 12, y);
  const auto covered = [&](const zv::Pixels& px) {
    int same = 0;
    for (auto [x, y] : points) same += Near(px.At(x, y), zv::Color::FromHex(0x2B2D42)) ? 1 : 0;
    return same;
  };
  // One point in another colour is enough here. Without this check, a board that already had the
  // cover's colour would let the final count pass with no card drawn.
  EXPECT_LT(covered(Frame()), static_cast<int>(points.size())) << "the board shows while playing";
  cardNode->GetComponent<LeaveLevelCard>()->Open();
  driver_->RunFrames(1);
  ASSERT_TRUE(cardNode->activeInHierarchy());
  EXPECT_EQ(covered(Frame()), static_cast<int>(points.size()));
}

INSTANTIATE_TEST_SUITE_P(Levels, LeaveCardCoverTest,
                         ::testing::Values(CoverCase{540, 960, "色彩感知"},
                                           CoverCase{1600, 900, "色彩感知"},
                                           CoverCase{540, 960, "瞬间记忆"},
                                           CoverCase{1600, 900, "动态视力"}),
                         [](const auto& info) {
                           // Gives names such as 540x960_0. The index keeps them unique where a
                           // size repeats, and the level names stay out because GoogleTest allows
                           // only ASCII letters, digits and underscores.
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height) + "_" +
                                  std::to_string(info.index);
                         });

INSTANTIATE_TEST_SUITE_P(Levels, WideLevelTest,
                         ::testing::Values(LevelCase{"FindDiamond", "动态视力"},
                                           LevelCase{"Rhythm", "节奏精准"},
                                           LevelCase{"FlyGame", "反应3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WideWindowTest, APortraitWindowIsDrawnAsWithoutTheSides) {
  Boot(540, 960);
  std::vector<zv::EdgeFill*> fills;
  CollectEdgeFills(driver_->scene().root(), fills);
  // With no fills in the scene, the comparison below would switch nothing off and pass without
  // testing anything.
  ASSERT_FALSE(fills.empty());
  // The first entry does nothing and so tests the title as booted; the second moves on to the
  // level selection.
  for (const auto& show :
       std::vector<std::function<void()>>{[] {},
                                          [this] {
                                            GameManagerScreens::Of(gm_)->titlePanel->Close();
                                            GameManagerScreens::Of(gm_)->levelSelect->Show();
                                            driver_->Advance(1.0);
                                          }}) {
    show();
    const zv::Pixels with = Frame();
    // No driver frame runs between the two reads, so animation cannot account for a difference.
    // The fills are switched back on before the next screen is tried.
    for (auto* fill : fills) fill->SetEnabled(false);
    const zv::Pixels without = Frame();
    for (auto* fill : fills) fill->SetEnabled(true);
    EXPECT_EQ(with.rgba, without.rgba);
  }
}

TEST_F(WideWindowTest, TheLayoutRefitsWhenTheWindowChangesShape) {
  Boot(540, 960);
  zv::Node* root = driver_->Find("Canvas/UIRoot");
  ASSERT_NE(root, nullptr);
  const zv::Vec2 portraitSize = root->size();
  const zv::Vec2 portraitScale = root->localScale();

  zv::Display::Instance().Resize(1600, 900);
  driver_->RunFrames(1);
  EXPECT_EQ(root->size(), (zv::Vec2{1080.0f, 1920.0f}));
  // The fitted scale is 900 / 1920, about 0.47, while the portrait window gives 540 / 1080 = 0.5.
  EXPECT_LT(root->localScale().y, 0.5f) << "the page is fitted to the window's height";
  ExpectSides(ui_widgets::kPaper);

  zv::Display::Instance().Resize(540, 1200);
  driver_->RunFrames(1);
  // The width still sets the scale at 0.5, so 1200 pixels of height make 2400 units of page.
  EXPECT_FLOAT_EQ(root->size().y, 2400.0f) << "a taller window gets a taller page";

  zv::Display::Instance().Resize(540, 960);
  driver_->RunFrames(1);
  EXPECT_EQ(root->size(), portraitSize);
  // Compared with the values saved at the start, so a refit that builds on the previous layout
  // instead of the window size would show up here.
  EXPECT_EQ(root->localScale(), portraitScale);
}

// F11 in a window: SDL's dummy video driver stands in for a desktop, whose full screen has
// another shape than the portrait window.
TEST_F(WideWindowTest, FullScreenAndBackRefitsThePage) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The driver variable is set only around Boot, where the display opens, so later tests in this
  // process do not inherit it.
  Boot(540, 960, false);
  ::unsetenv("SDL_VIDEODRIVER");
  zv::Display& display = zv::Display::Instance();
  ASSERT_NE(display.window(), nullptr) << display.lastError();
  zv::Node* root = driver_->Find("Canvas/UIRoot");
  const zv::Vec2 windowScale = root->localScale();
  ASSERT_FALSE(display.isFullscreen());

  // A window's frame is drawn every frame, and the page refits before it is drawn.
  display.ToggleFullscreen();
  driver_->RunFrames(1);
  EXPECT_TRUE(display.isFullscreen());
  const zv::Pixels px = Frame();
  ASSERT_GT(px.width, px.height) << "the dummy desktop is landscape";
  EXPECT_NE(root->localScale(), windowScale);
  // Two pixels in from either edge at mid-height, well outside the page column on a landscape
  // screen, so the paper colour there must come from the side fill.
  EXPECT_TRUE(Near(px.At(2, px.height / 2), ui_widgets::kPaper));
  EXPECT_TRUE(Near(px.At(px.width - 3, px.height / 2), ui_widgets::kPaper));

  display.ToggleFullscreen();
  EXPECT_FALSE(display.isFullscreen());
  // A desktop hands the window its old size back; the dummy driver leaves that to us.
  display.Resize(540, 960);
  driver_->RunFrames(1);
  EXPECT_EQ(Frame().width, 540);
  // The scale must return exactly to its value from before full screen, not merely close to it.
  EXPECT_EQ(root->localScale(), windowScale);
}

}  // namespace
