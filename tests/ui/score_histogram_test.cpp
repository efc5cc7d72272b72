/*
 * Plays HUD levels to their end in a headless scene and checks the score histogram of the result
 * panel: its growth, markers and labels, coloured bins, axis ends and when it stays hidden. Finish
 * carries a run through the end wait and the bar's rise, so what it returns is read at rest; the
 * two tests about growth step the clock themselves. A second level within one test is made only
 * after the first is destroyed and a frame has run. Expected places and colours are worked out
 * with ScoreDistribution, ScoreToRank and TowerColorAt instead of being written as numbers.
 */
#include "ui/score_histogram.h"

#include <string>

#include "core/score_distribution.h"
#include "engine/scene/scene.h"
#include "hud_fixture.h"
#include "services/multilang_manager.h"

namespace hudtest {
namespace {

// No score table holds this name, so the last test can show the empty case first and then add a
// curve under the same key.
constexpr const char* kNoTable = "无表测试";

class ScoreHistogramTest : public HudTest {
 protected:
  void TearDown() override {
    // The curves are static and outlive the fixture; one left behind would give kNoTable a
    // distribution in a later test.
    ScoreToRank::percentDic.clear();
    HudTest::TearDown();
  }
  // A level of the name, alone in the catalogue.
  HudLevel* MakeLevelNamed(const std::string& name) {
    // The name is pasted into the JSON unescaped, so it must not contain a quote or a backslash.
    catalogue_.Init(R"([{"levelName": ")" + name + R"(", "levelPrefabPath": "hud.prefab"}])");
    zv::Node* copy = zv::Engine::Instance().scene().root()->AddChild(BuildHudLevel(0.0f, 0));
    auto* level = copy->GetComponent<HudLevel>();
    level->Init(catalogue_.GetItemPtrByName(name));
    return level;
  }
  // Ends the level with the score and waits until the bar has risen.
  ScoreHistogram* Finish(HudLevel* level, int score) {
    level->AddScore(score);
    level->OnDone();
    CommonGameUI* ui = CommonGameUI::Of(level);
    // The growth starts only after the wait, so both times are added; 0.05 s more is a margin for
    // frame rounding.
    driver_.Advance(CommonGameUI::kEndPanelWait + ui->towerAnimTime + 0.05);
    // The pointer belongs to the level's panel and must not be used once that level is destroyed.
    return ui->scoreHistogram.get();
  }
  // Matches red, green and blue exactly and ignores alpha, so callers must pass the very colour
  // the panel computes.
  static int MeshVerticesOf(ScoreHistogram& histogram, const zv::Color& color) {
    int n = 0;
    for (const zv::Vertex& v : histogram.mesh().vertices)
      n += v.color.r == color.r && v.color.g == color.g && v.color.b == color.b ? 1 : 0;
    return n;
  }
};

TEST_F(ScoreHistogramTest, GrowsWithTheBarAndMarksTheScoreInItsBin) {
  HudLevel* level = MakeLevel(0.0f, 0);
  CommonGameUI* ui = CommonGameUI::Of(level);
  level->AddScore(24);
  level->OnDone();
  ScoreHistogram* histogram = ui->scoreHistogram.get();
  ASSERT_NE(histogram, nullptr);
  EXPECT_TRUE(histogram->node()->activeInHierarchy());
  EXPECT_EQ(histogram->distribution().source(), ScoreDistribution::Source::Table);
  EXPECT_FLOAT_EQ(histogram->reveal(), 0.0f);

  // Stops halfway up the rise; the second Advance adds the other half.
  driver_.Advance(CommonGameUI::kEndPanelWait + ui->towerAnimTime * 0.5);
  EXPECT_GT(histogram->reveal(), 0.0f);
  EXPECT_LT(histogram->reveal(), 1.0f);
  driver_.Advance(ui->towerAnimTime * 0.5 + 0.05);
  EXPECT_FLOAT_EQ(histogram->reveal(), 1.0f);

  // The marker stands where the score falls along the plot, its label over it.
  const ScoreDistribution expected = ScoreDistribution::ForLevel(kLevelName);
  const zv::Rect box = histogram->node()->rect();
  EXPECT_NEAR(histogram->MarkerX(24), box.x + box.width * expected.Fraction(24), 0.01f);
  EXPECT_EQ(histogram->playerLabel->text(), "24");
  // The label may be shifted off its marker to stay inside the plot, hence the wide tolerance.
  EXPECT_NEAR(histogram->playerLabel->node()->anchoredPosition().x, histogram->MarkerX(24), 60.0f);
  // After a single run the score is itself the best, so there is no second marker.
  EXPECT_FALSE(histogram->showsBest());
  EXPECT_FALSE(histogram->bestLabel->node()->activeSelf());

  // The bins up to the score's take the bar's colour: one box of four corners each.
  const int p = CommonGameUI::DisplayPercent(ScoreToRank::GetDisplayPercent(kLevelName, 24));
  // Empty bins draw no box and are left out: five bins up to the score with one empty give 4 boxes
  // and 16 vertices.
  int reachedBins = 0;
  for (int i = 0; i <= expected.IndexOf(24); ++i)
    reachedBins += expected.heights()[static_cast<std::size_t>(i)] > 0.0f ? 1 : 0;
  EXPECT_EQ(MeshVerticesOf(*histogram, ui->TowerColorAt(p)), 4 * reachedBins);
}

TEST_F(ScoreHistogramTest, ALowerRunMarksTheBestBesideIt) {
  Finish(MakeLevel(0.0f, 0), 30);
  // The best of 30 has to outlive this level, since the second run reads it from a new one.
  zv::Scene::Destroy(zv::Engine::Instance().scene().root()->FindChild("HudLevel"));
  driver_.RunFrames(1);
  ScoreHistogram* histogram = Finish(MakeLevel(0.0f, 0), 2);
  ASSERT_TRUE(histogram->showsBest());
  EXPECT_EQ(histogram->bestLabel->text(), MutilangManager::GetMuti("最佳") + " 30");
  EXPECT_TRUE(histogram->bestLabel->node()->activeSelf());
  EXPECT_GT(histogram->MarkerX(30), histogram->MarkerX(2));
  // Both labels inside the plot, side by side.
  const zv::Rect box = histogram->node()->rect();
  for (const zv::Text* label : {histogram->playerLabel.get(), histogram->bestLabel.get()}) {
    const zv::Node* n = label->node();
    // The position is the label's centre, so half its width is taken off for the left edge and
    // added for the right.
    EXPECT_GE(n->anchoredPosition().x - n->size().x * 0.5f, box.x - 0.01f);
    EXPECT_LE(n->anchoredPosition().x + n->size().x * 0.5f, box.x + box.width + 0.01f);
  }
  const zv::Node* player = histogram->playerLabel->node();
  const zv::Node* best = histogram->bestLabel->node();
  // Two centred labels do not overlap when their centres are at least half the summed widths
  // apart: widths 40 and 60 need 50.
  EXPECT_GE(std::abs(best->anchoredPosition().x - player->anchoredPosition().x),
            (best->size().x + player->size().x) * 0.5f);
}

TEST_F(ScoreHistogramTest, ASecondEndDuringTheGrowthStartsItOver) {
  HudLevel* level = MakeLevel(0.0f, 1);
  CommonGameUI* ui = CommonGameUI::Of(level);
  level->OnDone();
  driver_.Advance(CommonGameUI::kEndPanelWait + ui->towerAnimTime * 0.5);
  ASSERT_GT(ui->scoreHistogram->reveal(), 0.0f);
  level->OnDone();
  // Only half the wait passes, so a reveal of 0 shows that the second end reset the growth before
  // the new rise began.
  driver_.Advance(CommonGameUI::kEndPanelWait * 0.5);
  EXPECT_FLOAT_EQ(ui->scoreHistogram->reveal(), 0.0f);
  driver_.Advance(CommonGameUI::kEndPanelWait * 0.5 + ui->towerAnimTime + 0.05);
  EXPECT_FLOAT_EQ(ui->scoreHistogram->reveal(), 1.0f);
}

TEST_F(ScoreHistogramTest, ScoresPastTheTableStayAtItsEnds) {
  ScoreHistogram* histogram = Finish(MakeLevel(0.0f, 0), 100000);
  const zv::Rect box = histogram->node()->rect();
  EXPECT_GT(histogram->MarkerX(100000), box.x + box.width * 0.9f);
  EXPECT_LT(histogram->MarkerX(100000), box.x + box.width);
  // Scores are clamped to the axis, so anything past the high end shares one place, and that place
  // is still short of the plot's edge.
  EXPECT_EQ(histogram->MarkerX(100000), histogram->MarkerX(INT_MAX));
  EXPECT_GT(histogram->MarkerX(-100), box.x);
  EXPECT_EQ(histogram->MarkerX(-100), histogram->MarkerX(histogram->distribution().lowScore()));
  // Far past the table the axis is cut there, and its end label says so.
  EXPECT_TRUE(histogram->distribution().cutHigh());
  EXPECT_EQ(histogram->highLabel->text(),
            "≥" + std::to_string(histogram->distribution().highScore()));
  // Above the highest every bin with people is reached; under the lowest none is.
  const auto binsWithPeople = [](const ScoreDistribution& d) {
    int n = 0;
    for (float h : d.heights()) n += h > 0.0f ? 1 : 0;
    return n;
  };
  CommonGameUI* ui = histogram->node()->GetComponentInParent<CommonGameUI>();
  const auto reachedColor = [&](int score) {
    return ui->TowerColorAt(
        CommonGameUI::DisplayPercent(ScoreToRank::GetDisplayPercent(kLevelName, score)));
  };
  EXPECT_EQ(MeshVerticesOf(*histogram, reachedColor(100000)),
            4 * binsWithPeople(histogram->distribution()));
  // Kept as a plain number, because the histogram it is read from goes away before the second run
  // uses it.
  const int below = histogram->distribution().lowScore() - 1;
  // The colour is read while its panel still exists: the level is destroyed next.
  const zv::Color belowColor = reachedColor(below);
  zv::Scene::Destroy(zv::Engine::Instance().scene().root()->FindChild("HudLevel"));
  driver_.RunFrames(1);
  ScoreHistogram* under = Finish(MakeLevel(0.0f, 0), below);
  EXPECT_EQ(MeshVerticesOf(*under, belowColor), 0);
}

TEST_F(ScoreHistogramTest, AKeyboardRunIsShownAsOneAndRankedOnTheKeyboardTable) {
  // On the touch table 30 is beyond everyone; on the keyboard table it is in the middle.
  ScoreToRank::Init(
      "关卡得分/分数\t人数\n键盘结果测试得分/5\t10\n键盘结果测试得分/10\t10\n"
      "键盘结果测试键盘得分/20\t10\n键盘结果测试键盘得分/30\t10\n键盘结果测试键盘得分/40\t10\n");
  HudLevel* level = MakeLevelNamed("键盘结果测试");
  // Set before the level ends, as the result is ranked by the input of the run.
  level->runInput = RunInput::Keyboard;
  ScoreHistogram* histogram = Finish(level, 30);
  CommonGameUI* ui = CommonGameUI::Of(level);
  const int p =
      CommonGameUI::DisplayPercent(ScoreToRank::GetDisplayPercent("键盘结果测试键盘", 30));
  EXPECT_EQ(ui->downPercent->text(), MutilangManager::GetMuti("超越x%人类", {std::to_string(p)}));
  EXPECT_EQ(ui->levelNameEndPanel->text(),
            MutilangManager::GetMuti("x（键盘）", {level->levelItem->GetLevelName()}));
  // The ends 20 and 40 come from the keyboard rows alone; the touch rows would have pulled the low
  // end down to 5.
  EXPECT_EQ(histogram->distribution().lowScore(), 20);
  EXPECT_EQ(histogram->distribution().highScore(), 40);
}

TEST_F(ScoreHistogramTest, ALevelWithoutATableShowsItsCurveAndWithNeitherNothing) {
  ScoreHistogram* hidden = Finish(MakeLevelNamed(kNoTable), 5);
  EXPECT_TRUE(hidden->distribution().empty());
  // activeSelf shows that the histogram's own node was switched off, not a parent.
  EXPECT_FALSE(hidden->node()->activeSelf());
  // The rest of the result goes on as ever.
  EXPECT_FALSE(
      hidden->node()->parent()->FindChild("DownPercent")->GetComponent<zv::Text>()->text().empty());
  zv::Scene::Destroy(zv::Engine::Instance().scene().root()->FindChild("HudLevel"));
  driver_.RunFrames(1);

  // Added before the second level ends, so its result finds the curve where the first run found
  // nothing.
  ScoreToRank::percentDic[kNoTable] = PercentCurve::FromPoints({{0, 0.0f}, {10, 0.6f}, {20, 1.0f}});
  ScoreHistogram* shown = Finish(MakeLevelNamed(kNoTable), 5);
  EXPECT_TRUE(shown->node()->activeSelf());
  EXPECT_EQ(shown->distribution().source(), ScoreDistribution::Source::Curve);
  EXPECT_EQ(shown->lowLabel->text(), "0");
  EXPECT_EQ(shown->highLabel->text(), "20");
  const zv::Rect box = shown->node()->rect();
  // The marker follows the score, not the curve's value: 5 on an axis from 0 to 20 is 5 / 20 =
  // 0.25 of the width.
  EXPECT_NEAR(shown->MarkerX(5), box.x + box.width * 0.25f, 0.01f);
  EXPECT_FALSE(shown->mesh().vertices.empty());
}

}  // namespace
}  // namespace hudtest
