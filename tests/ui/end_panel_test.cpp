/*
 * Tests the radar chart's mesh and the report panel that feeds it, from the attribute scores to
 * the title, the share text and the saved pictures. The chart tests build a lone chart in a bare
 * scene and read its vertices, while the panel tests build the whole main scene and step simulated
 * time through fades, tweens and button locks. Show recomputes the panel's scores, so tests that
 * want their own values write them after Show and before the fade-in ends. Launch options, the
 * display, the clipboard and several flags outlive a scene, so the fixture sets them before
 * building it and puts most of them back afterwards.
 */
#include "ui/end_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/main_scene.h"
#include "core/core_test_env.h"
#include "core/score_to_rank.h"
#include "engine/animation/animator.h"
#include "engine/render/display.h"
#include "engine/runtime/headless_driver.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "platform/ads/ad_sdk.h"
#include "platform/device/clipboard.h"
#include "platform/launch_options.h"
#include "sdk/ad_manager.h"
#include "services/multilang_manager.h"
#include "ui/game_manager_screens.h"
#include "ui/level_select.h"
#include "ui/native_share_android.h"
#include "ui/radar_map.h"
#include "ui/tips_panel.h"

namespace {

// Null counts as inactive, so an unset reference fails an expectation instead of crashing the
// test.
bool Active(const zv::Node* n) {
  return n && n->activeInHierarchy();
}

// ---- radar chart ----

class RadarMapTest : public coretest::CoreTest {
 protected:
  // The default of three rings has to agree with the split that the mesh tests use in their index
  // arithmetic.
  RadarMap* MakeChart(int sides, int split = 3) {
    zv::Node* n = driver_.scene().root()->CreateRectChild("Radar");
    auto* chart = n->AddComponent<RadarMap>();
    chart->SetSideCount(sides);
    chart->SetSplit(split);
    return chart;
  }
  // Angles start at the top and run clockwise, hence sine for x and cosine for y. Corner 0 is (0,
  // radius); with 5 sides and radius 100, corner 1 lies at 72 degrees, about (95.1, 30.9).
  static zv::Vec2 Corner(int i, int sides, float radius) {
    const float angle = 6.2831855f / static_cast<float>(sides) * static_cast<float>(i);
    return {radius * std::sin(angle), radius * std::cos(angle)};
  }
  static void ExpectNear(zv::Vec2 actual, zv::Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  }

  zv::HeadlessDriver driver_;
};

// The share follows from a scale that runs from -1/3 at the centre to 1 at the rim: (value + 1/3)
// / (4/3). Value 0 gives 0.25, 0.5 gives 0.625 and 1 gives 1, so an attribute at zero still shows
// a small polygon.
struct MeshCase {
  int sides;
  float value;
  // The data corner lies at this share of the radius (defaults: -1/3 at the centre).
  float share;
};

// Checks the vertex layout by position in the buffer: rings first, then spokes, then the data fan.
// Changing the order in which the chart emits them breaks the offsets below even if the picture
// stays the same.
TEST_F(RadarMapTest, MeshHasRingsSpokesAndDataPolygonWithCornersOnTheSpokes) {
  const MeshCase cases[] = {
      {5, 0.0f, 0.25f}, {5, 0.5f, 0.625f}, {5, 1.0f, 1.0f},
      {6, 0.0f, 0.25f}, {6, 0.5f, 0.625f}, {6, 1.0f, 1.0f},
  };
  for (const MeshCase& c : cases) {
    const std::string what = std::to_string(c.sides) + " sides, value " + std::to_string(c.value);
    RadarMap* chart = MakeChart(c.sides);
    // Without animation the mesh holds the final values at once, so no frames have to run before
    // reading it.
    chart->SetData(std::vector<float>(static_cast<std::size_t>(c.sides), c.value), false);
    const zv::Mesh& mesh = chart->mesh();
    const int n = c.sides;
    // With 5 sides and 3 rings the sums below give 30 + 15 + 6 = 51 vertices and 3 * (30 + 10 + 5)
    // = 135 indices.
    const int split = 3;
    // Each ring a band of 2N vertices and 2N triangles, each spoke 3 vertices and 2
    // triangles, the data fan N + 1 vertices and N triangles.
    ASSERT_EQ(mesh.vertices.size(), static_cast<std::size_t>(2 * n * split + 3 * n + n + 1))
        << what;
    ASSERT_EQ(mesh.indices.size(), static_cast<std::size_t>(3 * (2 * n * split + 2 * n + n)))
        << what;
    // An index past the end would make the renderer read outside the vertex buffer.
    for (int idx : mesh.indices) ASSERT_LT(static_cast<std::size_t>(idx), mesh.vertices.size());

    // The outer ring's band lies ±width across each corner, along the radius.
    const int outer = 2 * n * (split - 1);
    // Rings are stored from the centre outwards, so with 5 sides the outer one starts at vertex
    // 20. Its first pair belongs to the top corner, where the radius points straight up and the
    // band's width shows in y alone.
    const zv::Vec2 up = Corner(0, n, 100.0f);
    ExpectNear(mesh.vertices[static_cast<std::size_t>(outer)].position, up - zv::Vec2{0, 1},
               what + ": outer ring inside");
    ExpectNear(mesh.vertices[static_cast<std::size_t>(outer + 1)].position, up + zv::Vec2{0, 1},
               what + ": outer ring outside");
    // The first spoke ends 2 wide across the top corner.
    const int spokes = 2 * n * split;
    // The top spoke runs upwards, so its width shows in x alone. Its first vertex sits at the
    // start of the spoke and the next two are the pair at the rim.
    ExpectNear(mesh.vertices[static_cast<std::size_t>(spokes + 1)].position, up - zv::Vec2{1, 0},
               what + ": spoke end");
    ExpectNear(mesh.vertices[static_cast<std::size_t>(spokes + 2)].position, up + zv::Vec2{1, 0},
               what + ": spoke end");

    // The fan's hub comes right after the spokes: 30 + 15 = 45 for 5 sides, with the data corners
    // at 46 to 50.
    const int h = spokes + 3 * n;
    ExpectNear(mesh.vertices[static_cast<std::size_t>(h)].position, {0.0f, 0.0f}, what);
    for (int j = 0; j < n; ++j)
      ExpectNear(mesh.vertices[static_cast<std::size_t>(h + 1 + j)].position,
                 Corner(j, n, 100.0f * c.share), what + ": data corner " + std::to_string(j));
    // The fan closes on the first corner.
    const std::size_t last = mesh.indices.size() - 3;
    // For 5 sides the closing triangle is 45, 50, 46. Without the wrap to the first corner a wedge
    // would be missing from the polygon.
    EXPECT_EQ(mesh.indices[last], h) << what;
    EXPECT_EQ(mesh.indices[last + 1], h + n) << what;
    EXPECT_EQ(mesh.indices[last + 2], h + 1) << what;
    // Grid in the line colour, data in the chart's own colour.
    EXPECT_EQ(mesh.vertices.front().color, chart->m_LineColor) << what;
    EXPECT_EQ(mesh.vertices.back().color, chart->color()) << what;
    // The chart goes away before the next case builds its own, and the frame lets the scene
    // process the removal.
    zv::Scene::Destroy(chart->node());
    driver_.RunFrames(1);
  }
}

// With no rings the buffer starts with the spokes, 3 * 5 vertices, followed by the 6 of the data
// fan. The spokes shrink to a point, width included: all fifteen vertices are expected at the
// exact centre.
TEST_F(RadarMapTest, NoRingsPutEverySpokeAtTheCentre) {
  RadarMap* chart = MakeChart(5, 0);
  const zv::Mesh& mesh = chart->mesh();
  ASSERT_EQ(mesh.vertices.size(), static_cast<std::size_t>(3 * 5 + 5 + 1));
  for (int i = 0; i < 15; ++i)
    ExpectNear(mesh.vertices[static_cast<std::size_t>(i)].position, {0.0f, 0.0f},
               "spoke vertex " + std::to_string(i));
}

// Five values replaced by three cut the stored ones down to the first three, and growing to four
// sides pads with 0. No frame runs in between, so the stored values are still the start of the
// animation, not its targets.
TEST_F(RadarMapTest, DataOfAnotherLengthChangesTheSideCountAndKeepsTheOldValues) {
  RadarMap* chart = MakeChart(5);
  chart->SetData({0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, false);
  chart->SetData({0.0f, 0.0f, 0.0f}, true);
  EXPECT_EQ(chart->SideCount(), 3);
  // The animation starts from the overlapping old values.
  EXPECT_EQ(chart->m_Values, (std::vector<float>{0.2f, 0.4f, 0.6f}));
  chart->SetSideCount(4);
  EXPECT_EQ(chart->m_Values.size(), 4u);
  EXPECT_EQ(chart->m_Values.back(), 0.0f);
}

// The top corner starts at value 0, a share of 0.25 or 25 units, and ends at value 0.5, a share of
// 0.625 or 62.5 units. After 25 frames it must be strictly between the two; 55 frames in all leave
// a margin over the fifty steps.
TEST_F(RadarMapTest, AnimatedDataGrowsACornerInFiftySteps) {
  RadarMap* chart = MakeChart(5);
  chart->SetData({0.5f, 0.0f, 0.0f, 0.0f, 0.0f}, true);
  const int h = 2 * 5 * 3 + 3 * 5;
  // Fetches the mesh on every call, because the animation changes it between reads. The top corner
  // lies straight above the hub, so its y is its distance from the centre.
  const auto topCorner = [&] { return chart->mesh().vertices[h + 1].position.y; };
  EXPECT_NEAR(topCorner(), 25.0f, 1e-3f);
  driver_.RunFrames(25);
  const float midway = topCorner();
  EXPECT_GT(midway, 25.0f);
  EXPECT_LT(midway, 62.5f);
  EXPECT_TRUE(chart->twnner.running());
  driver_.RunFrames(30);
  EXPECT_FALSE(chart->twnner.running());
  EXPECT_NEAR(topCorner(), 62.5f, 1e-3f);
}

// ---- the report panel ----

class EndPanelTest : public coretest::CoreTest {
 protected:
  // The launch options and ad settings go in before the driver builds the main scene, so that the
  // scene starts with them. A load time of zero keeps the ads from adding a delay. isShowed is
  // cleared because it is static and would otherwise carry over from an earlier test, and the
  // clipboard is emptied last so that its text can only come from the test.
  void SetUp() override {
    CoreTest::SetUp();
    EndPanel::isShowed = false;
    zv::platform::LaunchOptions options;
    options.adsMode = zv::platform::AdsMode::Ready;
    options.adsGiven = true;  // as --ads: the simulated SDK
    zv::platform::LaunchOptions::SetCurrent(options);
    zv::platform::AdSettings ads;
    ads.loadSeconds = 0.0;
    zv::platform::AdSdk::Instance().Configure(ads);
    GameManager::isShowLogo = true;
    driver_ = std::make_unique<zv::HeadlessDriver>([](zv::Scene& s) { BuildMainScene(s); });
    driver_->Advance(1.0);
    zv::platform::Clipboard::SetText("");
  }
  // The scene goes first, while the display and the globals it may use are still there.
  // isProcessing is cleared by hand because a test can end less than half a second after a share,
  // and the next one would then find sharing locked.
  void TearDown() override {
    driver_.reset();
    if (zv::Display::Instance().isOpen()) zv::Display::Instance().Close();
    NativeShareAndroid::instance().isProcessing = false;
    zv::platform::LaunchOptions::SetCurrent({});
    GameManager::isShowLogo = false;
    EndPanel::isShowed = false;
    CoreTest::TearDown();
  }

  // Reads the static instance on each call, so after a restart it returns the manager of the new
  // scene rather than a stale pointer.
  GameManager* gm() const { return GameManager::instance.get(); }
  EndPanel* panel() const { return GameManagerScreens::Of(gm())->endPanel.get(); }
  // Writes the score and leaves playCount alone, so this does not mark a level as tested.
  void SetScore(const std::string& level, int score) {
    gm()->levelSystem->GetItemByName(level)->saveData.score = score;
  }
  // Runs until the Next button takes presses again.
  bool UntilNextUnlocked() {
    // Gives up after 3 simulated seconds and returns false, which lets a caller's ASSERT stop the
    // test instead of looping forever.
    return driver_->RunUntil([&] { return panel()->nextButton->interactable(); }, 3.0);
  }
  std::string Tr(const std::string& key) const { return MutilangManager::GetMuti(key); }

  std::unique_ptr<zv::HeadlessDriver> driver_;
};

TEST_F(EndPanelTest, AttributesAreTheMeanPercentileOfTheirLevelsUnplayedCountingAsZero) {
  const std::vector<std::vector<std::string>> levels = EndPanel::AttributeLevels();
  const std::vector<std::string>& names = levels[0];
  // The cases are growing prefixes of the attribute's levels. For {28, 81} the first two levels
  // get those scores, the rest get 0, and the sum is still divided by the number of all levels.
  const std::vector<std::vector<int>> cases = {{}, {28}, {28, 81}, {28, 81, 30}};
  for (const auto& played : cases) {
    float expected = 0.0f;
    // Every level is written in each round, including the zeros, so nothing depends on what the
    // save held before.
    for (std::size_t i = 0; i < names.size(); ++i) {
      const int score = i < played.size() ? played[i] : 0;
      SetScore(names[i], score);
      expected += ScoreToRank::GetDisplayPercent(names[i], score);
    }
    expected /= static_cast<float>(names.size());
    // Each Show recomputes the scores from the save, which is why the panel can be shown again for
    // every case.
    panel()->Show();
    EXPECT_FLOAT_EQ(panel()->scores[0], expected) << played.size() << " levels played";
    EXPECT_FLOAT_EQ(panel()->GetScore(names), expected);
  }
  // A played level raises its attribute above the unplayed one.
  EXPECT_GT(panel()->scores[0], panel()->GetScore(levels[1]));
}

// Scores are in the panel's attribute order: 感知, 智力, 反应, 精准, 速度. The share text lists them in
// another order.
struct TitleCase {
  std::vector<float> scores;
  const char* title;
};

TEST(EndPanelTitle, FirstMatchingRuleWithStrictComparisons) {
  const TitleCase cases[] = {
      {{0.81f, 0.9f, 0.95f, 0.99f, 0.85f}, "五边形战士 天才"},
      {{0.8f, 0.9f, 0.95f, 0.99f, 0.85f}, "超人身躯"},
      {{0.81f, 0.81f, 0.2f, 0.9f, 0.9f}, "最强大脑"},
      {{0.1f, 0.1f, 0.81f, 0.81f, 0.81f}, "超人身躯"},
      {{0.9f, 0.2f, 0.2f, 0.2f, 0.2f}, "观察达人"},
      {{0.2f, 0.9f, 0.2f, 0.2f, 0.2f}, "智力达人"},
      {{0.2f, 0.2f, 0.9f, 0.2f, 0.2f}, "反应达人"},
      {{0.2f, 0.2f, 0.2f, 0.9f, 0.2f}, "准确达人"},
      {{0.2f, 0.2f, 0.2f, 0.2f, 0.9f}, "速度达人"},
      // Equal strongest: the lower index.
      {{0.2f, 0.2f, 0.9f, 0.2f, 0.9f}, "反应达人"},
      {{0.2f, 0.9f, 0.9f, 0.9f, 0.2f}, "智力达人"},
      // Exactly 0.8 is not above it.
      {{0.8f, 0.8f, 0.8f, 0.8f, 0.8f}, "均衡而普通"},
      {{0.51f, 0.51f, 0.51f, 0.51f, 0.51f}, "均衡而普通"},
      {{0.5f, 0.7f, 0.7f, 0.7f, 0.7f}, "偏科而普通"},
      {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, "普普通通"},
      {{0.09f, 0.09f, 0.09f, 0.09f, 0.09f}, "需要努力"},
      {{0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, "需要努力"},
      {{0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, "普普通通"},
  };
  for (const TitleCase& c : cases) {
    // The table has no case names, so the scores are printed to show which row failed.
    std::string values;
    for (float v : c.scores) values += std::to_string(v) + " ";
    EXPECT_EQ(EndPanel::GetTitle(c.scores), c.title) << values;
  }
}

// The same value can get different grades on the two pages: 0.85 is a 3 on the reveal and a 4 on
// the summary, and 0.35 is a 2 and a 1. The description keys are built from these grades, so the
// two functions cannot be merged.
TEST(EndPanelGrades, PercentsAreTruncatedAndTheTwoPagesGradeWithTheirOwnThresholds) {
  struct Case {
    float value;
    int percent, reveal, summary;
  };
  // 0.999 must read 99, never 100. The 0.35 row is sensitive to precision: 0.35f lies just below
  // 0.35, so a product kept in double would truncate to 34, while one rounded to float gives 35.
  const Case cases[] = {
      {0.856f, 85, 4, 4}, {0.85f, 85, 3, 4}, {0.8f, 80, 3, 3}, {0.6f, 60, 2, 2},
      {0.35f, 35, 2, 1},  {0.3f, 30, 1, 1},  {0.0f, 0, 1, 1},  {0.999f, 99, 4, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EndPanel::Percent(c.value), c.percent) << c.value;
    EXPECT_EQ(EndPanel::RevealGrade(c.value), c.reveal) << c.value;
    EXPECT_EQ(EndPanel::SummaryGrade(c.value), c.summary) << c.value;
  }
  // Converting NaN to an integer is undefined in C++, so the 0 cannot be left to the cast.
  EXPECT_EQ(EndPanel::Percent(std::nanf("")), 0);
}

// Walks the whole report: each of the first four presses moves on to the next attribute and locks
// the button until that reveal is over, and the fifth opens the summary.
TEST_F(EndPanelTest, RevealsOneAttributeAPressWithTheNextButtonLockedMeanwhile) {
  EndPanel* p = panel();
  p->Show();
  EXPECT_TRUE(Active(p->node()));
  EXPECT_EQ(p->anim->currentState(), EndPanel::kIdleState);
  // Values the test can read back: the reveal reads them when its fade-in is over.
  p->scores = {0.856f, 0.35f, 0.61f, 0.1f, 0.9f};
  // Nothing has been played in this scene, so Show marks the attributes as untested. Without this
  // line the reveal would show the untested texts instead of the percents.
  p->tested.assign(5, true);
  for (int i = 0; i < 5; ++i) {
    const std::string key = p->levelKey[static_cast<std::size_t>(i)];
    EXPECT_EQ(p->messageIndex, i);
    EXPECT_FALSE(p->nextButton->interactable()) << key;
    // A press while the step runs does nothing.
    p->nextButton->Click();
    EXPECT_EQ(p->messageIndex, i) << key;
    ASSERT_TRUE(UntilNextUnlocked()) << key;
    const float v = p->scores[static_cast<std::size_t>(i)];
    // For the first attribute 0.856 gives 85 in the headline and reveal grade 4, so the
    // description key is desc_感知4.
    EXPECT_EQ(
        p->downTitle->text(),
        MutilangManager::GetMuti("endpanelTitle", {Tr(key), std::to_string(EndPanel::Percent(v))}))
        << key;
    EXPECT_EQ(p->downDesc->text(), Tr("desc_" + key + std::to_string(EndPanel::RevealGrade(v))));
    EXPECT_FLOAT_EQ(p->downMessageSlider->value(), v) << key;
    EXPECT_FLOAT_EQ(p->scoresForShow[static_cast<std::size_t>(i)], v) << key;
    // Names and chart values appear one by one: those up to the current attribute are shown, and
    // later ones stay hidden and at 0 so that the chart does not give them away.
    for (int j = 0; j < 5; ++j) {
      EXPECT_EQ(Active(p->levelNameText[static_cast<std::size_t>(j)]->node()), j <= i) << key;
      if (j > i) {
        EXPECT_EQ(p->scoresForShow[static_cast<std::size_t>(j)], 0.0f) << key;
      }
    }
    p->nextButton->Click();
  }
  EXPECT_EQ(p->messageIndex, 5);
  EXPECT_EQ(p->anim->currentState(), EndPanel::kSummaryState);
  // Neither group of attributes is wholly above 0.8, so the strongest single one decides: 0.9 at
  // index 4.
  EXPECT_EQ(p->title->text(), "速度达人");
  EXPECT_EQ(p->panel2Text[0]->text(),
            Tr("desc2_感知4") + "  <color=#AEAEAE><size=25>超越人类85%</size></color>");
  // 0.35 gets summary grade 1 here, although its reveal used grade 2.
  EXPECT_EQ(p->panel2Text[1]->text(),
            Tr("desc2_智力1") + "  <color=#AEAEAE><size=25>超越人类35%</size></color>");
  EXPECT_FLOAT_EQ(p->panel2Sliders[2]->value(), 0.61f);
  // Face colours and sprites are indexed by the summary grade: 0.856 takes entry 4 and 0.1 takes
  // entry 1.
  EXPECT_EQ(p->panel2Faces[0]->color(), p->faceColors[4]);
  EXPECT_EQ(p->panel2Faces[3]->color(), p->faceColors[1]);
  EXPECT_EQ(p->panel2Faces[0]->sprite(), p->faseSprites[4]);
  // From the summary on, Next does nothing.
  p->OnClickNextButton();
  // The handler was called directly, so the index is held at 5 by the handler itself and not by a
  // locked button.
  EXPECT_EQ(p->messageIndex, 5);
}

TEST_F(EndPanelTest, HeadlineCountsUpToTheTruncatedPercent) {
  EndPanel* p = panel();
  p->Show();
  p->scores[0] = 0.856f;
  p->tested[0] = true;
  // The first name appears when the fade-in is over and the reveal starts. Another 0.3 seconds
  // then lands inside the count, where the headline must not show the final 85 yet.
  ASSERT_TRUE(driver_->RunUntil([&] { return Active(p->levelNameText[0]->node()); }, 2.0));
  driver_->Advance(0.3);
  const std::string name = Tr("感知");
  const std::string partway = p->downTitle->text();
  EXPECT_NE(partway, MutilangManager::GetMuti("endpanelTitle", {name, "85"}));
  ASSERT_TRUE(UntilNextUnlocked());
  EXPECT_EQ(p->downTitle->text(), MutilangManager::GetMuti("endpanelTitle", {name, "85"}));
}

// The title comes from 0.999 at index 3, the strongest score. The text puts 精准 before 反应, so 99
// from index 3 comes ahead of 12 from index 2; printing the scores in array order would mislabel
// them.
TEST_F(EndPanelTest, ShareTextQuotesTheTitleAndTheFivePercentsInItsOwnOrder) {
  EndPanel* p = panel();
  p->scores = {0.856f, 0.5f, 0.123f, 0.999f, 0.0f};
  const std::string link = gm()->channel.channeShopLink;
  // An empty link would let the comparison pass without showing that the link is appended.
  ASSERT_FALSE(link.empty());
  std::vector<std::string> allowed;
  for (const char* challenge :
       {"你敢来挑战我吗", "你也来试试", "你也来玩吧", "你也看看你的能力值吧"})
    allowed.push_back(std::string("我在<Zorvane>app中获得的称号 \n[准确达人]\n") + challenge +
                      "\n 感知超越全球85%\n 智力超越全球50%\n 精准超越全球99%\n"
                      " 反应超越全球12%\n 速度超越全球0%\n\n 你也来试试吧" +
                      link);
  // The challenge line varies between calls, so the text is drawn repeatedly and each draw must
  // equal one of the four allowed texts in full. The test does not require all four to turn up.
  for (int i = 0; i < 20; ++i) {
    const std::string text = p->GetText();
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), text), allowed.end()) << text;
  }
}

TEST_F(EndPanelTest, AnAttributeWithNoTestPlayedReadsUntestedAndStaysOutOfTitleAndShareText) {
  EndPanel* p = panel();
  // 感知: one of three played, high; 精准: played to a low score; the rest never played.
  auto play = [&](const std::string& level, int score) {
    // playCount is what marks a level as played. The score cannot do it, because a level played to
    // 0 must still count as tested.
    LevelItem* item = gm()->levelSystem->GetItemByName(level);
    item->saveData.score = score;
    item->saveData.playCount = 1;
  };
  play("色彩感知", 10000);
  play("时间精准", 0);
  p->Show();
  // One played level is enough to make its attribute tested, which gives indices 0 and 3 here.
  EXPECT_EQ(p->tested, (std::vector<bool>{true, false, false, true, false}));
  // A never-played test of a tested attribute still counts as score 0 in its mean.
  const std::vector<std::string> names = EndPanel::AttributeLevels()[0];
  float expected = 0.0f;
  for (const std::string& name : names)
    expected += ScoreToRank::GetDisplayPercent(name, name == "色彩感知" ? 10000 : 0);
  EXPECT_FLOAT_EQ(p->scores[0], expected / static_cast<float>(names.size()));

  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(UntilNextUnlocked()) << i;
    const std::string key = p->levelKey[static_cast<std::size_t>(i)];
    // An untested attribute takes a step of its own in the reveal, with a text instead of a
    // percent, so the number of presses stays five.
    if (!p->tested[static_cast<std::size_t>(i)]) {
      EXPECT_EQ(p->downTitle->text(), Tr(key) + " 未测");
      EXPECT_EQ(p->scoresForShow[static_cast<std::size_t>(i)], 0.0f) << "the chart's centre";
      EXPECT_EQ(p->downMessageSlider->value(), 0.0f);
      EXPECT_EQ(p->downDesc->text(), MutilangManager::GetMuti("endpanelUntested", {Tr(key)}));
    } else {
      EXPECT_NE(p->downTitle->text().find("%"), std::string::npos) << key;
    }
    p->nextButton->Click();
  }
  ASSERT_EQ(p->messageIndex, 5);
  // rfind with position 0 tests for a prefix, so text may follow the untested mark.
  EXPECT_EQ(p->panel2Text[1]->text().rfind("未测", 0), 0u);
  EXPECT_FALSE(p->panel2Faces[1]->node()->activeSelf());
  EXPECT_EQ(p->panel2Sliders[1]->value(), 0.0f);
  EXPECT_TRUE(p->panel2Faces[0]->node()->activeSelf());
  // The title reads the tested two only.
  EXPECT_EQ(p->title->text(), EndPanel::GetTitle(p->scores, p->tested));
  const std::string text = p->GetText();
  EXPECT_NE(text.find(" 感知超越全球"), std::string::npos);
  // An attribute tested to a poor result is quoted with 0%, unlike an untested one, which gets no
  // line at all.
  EXPECT_NE(text.find(" 精准超越全球0%\n"), std::string::npos);
  for (const char* absent : {"智力超越", "反应超越", "速度超越"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

// The rules look at tested attributes alone. In the row with 0.9 and 0.95 the higher score belongs
// to an untested attribute and is ignored, so the title comes from index 0. A group title needs
// its whole group tested.
TEST(EndPanelTitle, UntestedAttributesAreLeftOutOfTheRules) {
  struct Case {
    std::vector<float> scores;
    std::vector<bool> tested;
    const char* title;
  };
  const std::vector<bool> none(5, false);
  const Case cases[] = {
      // The pentagon needs all five.
      {{0.9f, 0.9f, 0.9f, 0.9f, 0.0f}, {true, true, true, true, false}, "最强大脑"},
      {{0.0f, 0.0f, 0.9f, 0.9f, 0.9f}, {false, false, true, true, true}, "超人身躯"},
      // A zero of an untested attribute does not make the tested one lopsided or weak.
      {{0.6f, 0.0f, 0.0f, 0.0f, 0.0f}, {true, false, false, false, false}, "均衡而普通"},
      {{0.3f, 0.0f, 0.0f, 0.0f, 0.0f}, {true, false, false, false, false}, "普普通通"},
      {{0.9f, 0.0f, 0.95f, 0.0f, 0.0f}, {true, false, false, false, false}, "观察达人"},
      {{0.05f, 0.0f, 0.0f, 0.0f, 0.0f}, {true, false, false, false, false}, "需要努力"},
  };
  for (const Case& c : cases) EXPECT_EQ(EndPanel::GetTitle(c.scores, c.tested), c.title);
  // With nothing tested there is no strongest or weakest to judge, so a message of its own
  // replaces the title; the zeros must not read as the lowest one.
  EXPECT_EQ(EndPanel::GetTitle(std::vector<float>(5, 0.0f), none),
            MutilangManager::GetMuti("endpanelNoTitle"));
}

TEST_F(EndPanelTest, CopyPutsTheShareTextOnTheClipboardAndSaysSo) {
  EndPanel* p = panel();
  p->Show();
  // Set after Show, which would overwrite them. All five above 0.8 give the pentagon title.
  p->scores = {0.9f, 0.9f, 0.9f, 0.9f, 0.9f};
  p->tested.assign(5, true);
  p->CopyText();
  const std::string copied = zv::platform::Clipboard::GetText();
  // Just the start is compared, because the challenge line after it varies.
  EXPECT_EQ(copied.rfind("我在<Zorvane>app中获得的称号 \n[五边形战士 天才]\n", 0), 0u) << copied;
  EXPECT_EQ(GameManagerScreens::Of(gm())->tipsPanel->text->text(),
            Tr("分享内容已复制到剪切板,粘贴到你要分享的平台吧!"));
}

TEST_F(EndPanelTest, TwoSharePressesWithinHalfASecondMakeOneRequest) {
  // The share card is a picture, so a display has to be open, headless here, before the press.
  // TearDown closes it.
  zv::DisplayOptions options;
  options.headless = true;
  ASSERT_TRUE(zv::Display::Instance().Open(options));
  EndPanel* p = panel();
  p->Show();
  const std::string card = NativeShareAndroid::ShareCardPath();
  // Removes a card left by an earlier run, so that finding the file later proves this press wrote
  // it.
  std::filesystem::remove(card);

  p->scores = {0.9f, 0.9f, 0.9f, 0.9f, 0.9f};
  p->tested.assign(5, true);
  p->OnClickShare();
  const std::string first = zv::platform::Clipboard::GetText();
  EXPECT_NE(first.find("[五边形战士 天才]"), std::string::npos) << first;
  EXPECT_TRUE(NativeShareAndroid::instance().isProcessing);
  EXPECT_TRUE(std::filesystem::exists(card));
  EXPECT_EQ(GameManagerScreens::Of(gm())->tipsPanel->text->text(),
            MutilangManager::GetMuti("分享内容已复制，分享卡片已保存到") + " " + card);

  // Different scores make a second request visible: had the press gone through, the clipboard
  // would now carry the lowest title.
  p->scores = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  driver_->Advance(0.3);
  p->OnClickShare();
  EXPECT_EQ(zv::platform::Clipboard::GetText(), first) << "the second press is ignored";

  // This is 0.6 seconds after the first press but 0.3 after the ignored one, so the lock must run
  // from the accepted press and not be extended by the other.
  driver_->Advance(0.3);
  EXPECT_FALSE(NativeShareAndroid::instance().isProcessing);
  p->OnClickShare();
  EXPECT_NE(zv::platform::Clipboard::GetText().find("[需要努力]"), std::string::npos);
}

TEST_F(EndPanelTest, ScreenshotOverwritesTestPngInTheDataFolder) {
  EndPanel* p = panel();
  p->Show();
  // Without a display nothing can be captured: the player is told, nothing is claimed.
  p->ScreenShot();
  // The fixture opens no display, so the capture fails and must not leave a file behind.
  EXPECT_FALSE(std::filesystem::exists(EndPanel::ScreenshotPath()));
  EXPECT_EQ(GameManagerScreens::Of(gm())->tipsPanel->text->text(), Tr("截图保存失败"));

  zv::DisplayOptions options;
  options.headless = true;
  ASSERT_TRUE(zv::Display::Instance().Open(options));
  const std::string file = EndPanel::ScreenshotPath();
  EXPECT_EQ(file, (dataDir_ / "test.png").string());
  {
    // The inner block closes the stream, so the old content is on disk before the capture replaces
    // it.
    std::ofstream old(file, std::ios::binary);
    old << "old";
  }
  p->ScreenShot();
  ASSERT_TRUE(std::filesystem::exists(file));
  // The old file held three bytes, so the size shows that it was replaced by a real picture.
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  EXPECT_EQ(GameManagerScreens::Of(gm())->tipsPanel->text->text(),
            MutilangManager::GetMuti("截图已保存到") + " " + file);
}

TEST_F(EndPanelTest, OpeningSendsTheCompletionEventOncePerRunAndHidesTheBanner) {
  zv::platform::AdSdk& sdk = zv::platform::AdSdk::Instance();
  GameManagerScreens::Of(gm())->levelSelect->Show();
  // The ad callbacks arrive on their own schedule, so each round waits up to 20 ms for them and
  // then runs a frame. A hundred rounds cap the waiting at about two seconds.
  for (int i = 0; i < 100 && !sdk.bannerVisible(ADManager::bannerId); ++i) {
    sdk.WaitForCallbacks(std::chrono::milliseconds(20));
    driver_->RunFrames(1);
  }
  // Without a visible banner at this point, the check that Show hides it would pass for nothing.
  ASSERT_TRUE(sdk.bannerVisible(ADManager::bannerId));
  panel()->Show();
  EXPECT_FALSE(sdk.bannerVisible(ADManager::bannerId));
  // The second Show must add no event; isShowed, cleared in SetUp, remembers the first one for the
  // whole run.
  panel()->Show();
  int events = 0;
  for (const std::string& name : AnalyticsEventNames()) events += name == "游戏完成度/完成所有挑战";
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(EndPanel::isShowed);
}

TEST_F(EndPanelTest, BackRestartsTheGame) {
  panel()->Show();
  // The handle turns false once its panel is destroyed, which a raw pointer could not report. It
  // has to be taken before Back, while the old panel exists.
  zv::Handle<EndPanel> before(panel());
  panel()->OnClickBack();
  driver_->RunFrames(2);
  EXPECT_FALSE(before) << "the scene was built again";
  // Looks the manager up again, since the one from before the restart is gone.
  ASSERT_NE(gm(), nullptr);
  EXPECT_FALSE(Active(GameManagerScreens::Of(gm())->endPanel->node()));
}

}  // namespace
