/*
 * Tests the card that lists a level's past runs, the entry button that opens it and the layout of
 * its bar chart. Runs go in oldest first; the chart keeps that order, while the rows turn it round
 * to put the latest on top. Card tests call Open first, which builds the main scene and shows the
 * level selection the card belongs to. The best line and the bar layout are plain functions of
 * their input and are tested without a scene.
 */
#include "ui/history_card.h"

#include <memory>

#include "app/main_scene.h"
#include "core/core_test_env.h"
#include "engine/runtime/headless_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services/multilang_manager.h"
#include "ui/game_manager_screens.h"
#include "ui/history_chart.h"
#include "ui/level_select.h"
#include "ui/level_select_item.h"
#include "ui/level_ui_item.h"
#include "ui/tips_panel.h"

namespace {

// Looks at the whole chain of parents, so an object that is switched on inside a hidden group
// still counts as not shown.
bool Active(const zv::Node* n) {
  return n && n->activeInHierarchy();
}

// An empty date or a length of 0 stands for a run that lacks them, which the card shows as a dash.
RunRecord MakeRun(int score, std::string date, double seconds, int percent) {
  RunRecord run;
  run.levelName = "动态视力";
  run.score = score;
  run.percent = percent;
  run.date = std::move(date);
  run.seconds = seconds;
  return run;
}

class HistoryCardTest : public coretest::CoreTest {
 protected:
  // The main scene past the logo, on the level selection.
  void Open() {
    driver_ = std::make_unique<zv::HeadlessDriver>([](zv::Scene& s) { BuildMainScene(s); });
    driver_->Advance(3.0);
    GameManagerScreens::Of(gm())->levelSelect->Show();
    driver_->RunFrames(1);
  }
  GameManager* gm() const { return GameManager::instance.get(); }
  HistoryCard* card() const { return GameManagerScreens::Of(gm())->levelSelect->historyCard.get(); }
  // Searches the entries of all groups by level key and returns null when none matches.
  LevelUIItem* entry(const std::string& name) const {
    for (auto& g : GameManagerScreens::Of(gm())->levelSelect->items)
      for (auto& e : g->levelUIItems)
        if (e->levelKey == name) return e.get();
    return nullptr;
  }

  std::unique_ptr<zv::HeadlessDriver> driver_;
};

TEST_F(HistoryCardTest, ShowsTheRunsTheBestAndTheLatestFirst) {
  Open();
  // The scores 5, 12 and 3 put the best run in the middle, so the first, best and latest runs are
  // all different and cannot be mixed up unnoticed.
  const std::vector<RunRecord> runs = {MakeRun(5, "2026-12-24 20:15:00", 31.5, 22),
                                       MakeRun(12, "2026-12-25 09:02:41", 48.0, 71),
                                       MakeRun(3, "", 0.0, 9)};
  HistoryCard* c = card();
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->IsOpen());
  c->Show("动态视力", runs);
  driver_->Advance(0.3);
  EXPECT_TRUE(c->IsOpen());
  EXPECT_EQ(c->levelName->text(), "动态视力");
  EXPECT_EQ(c->countText->text(), "共测试3次");
  // The line goes from the first run to the best, not to the latest: 12 - 5 = +7.
  EXPECT_EQ(c->bestText->text(), "最佳 5 → 12 (+7)");
  EXPECT_TRUE(Active(c->runsGroup.get()));
  EXPECT_FALSE(Active(c->emptyObject.get()));

  // One bar a run, the best one marked, and the mark standing over it.
  EXPECT_EQ(c->chart->barCount(), 3);
  // The index counts in run order, oldest first, not in the order of the rows.
  EXPECT_EQ(c->chart->bestIndex(), 1);
  const std::vector<HistoryChart::Bar> bars = c->chart->Bars();
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_GT(bars[1].size.y, bars[0].size.y);
  EXPECT_GT(bars[0].size.y, bars[2].size.y);
  ASSERT_TRUE(Active(c->bestMark.get()));
  // Bar positions are relative to the chart, so the chart's own position is added to compare them
  // with the mark. The mark's x must match the bar's foot, and its y must clear the foot plus the
  // bar's height.
  const zv::Vec2 chartAt = c->chart->node()->anchoredPosition();
  EXPECT_FLOAT_EQ(c->bestMark->anchoredPosition().x, chartAt.x + bars[1].foot.x);
  EXPECT_GT(c->bestMark->anchoredPosition().y, chartAt.y + bars[1].foot.y + bars[1].size.y);

  // The latest run first; a run without date or length shows a dash.
  ASSERT_EQ(c->rows.size(), HistoryCard::kListedRuns);
  const HistoryCard::RunRow& newest = c->rows[0];
  EXPECT_EQ(newest.date->text(), "—");
  EXPECT_EQ(newest.score->text(), MutilangManager::GetMuti("分数:x", {"3"}));
  EXPECT_EQ(newest.percent->text(), "超越9%");
  EXPECT_EQ(newest.length->text(), "—");
  // The year and the seconds are cut off: 2026-12-25 09:02:41 becomes 12-25 09:02.
  EXPECT_EQ(c->rows[1].date->text(), "12-25 09:02");
  EXPECT_EQ(c->rows[1].length->text(), "48.0秒");
  EXPECT_EQ(c->rows[2].date->text(), "12-24 20:15");
  // The number of rows is fixed, so three runs fill the first three and the spare ones are hidden.
  EXPECT_TRUE(Active(c->rows[2].row.get()));
  EXPECT_FALSE(Active(c->rows[3].row.get()));

  c->Close();
  // The card must count as closed at once, without a frame running in between.
  EXPECT_FALSE(c->IsOpen());
  EXPECT_FALSE(Active(c->node()));
}

TEST_F(HistoryCardTest, AKeyboardRunSaysSoBesideItsScore) {
  Open();
  RunRecord keyed = MakeRun(64, "2026-12-25 09:02:41", 10.0, 50);
  // The other run keeps its default input and must carry no suffix, so the mark belongs to a row
  // and not to the card.
  keyed.input = RunInput::Keyboard;
  card()->Show("动态视力", {MakeRun(30, "2026-12-24 20:15:00", 10.0, 52), keyed});
  driver_->Advance(0.3);
  EXPECT_EQ(card()->rows[0].score->text(), MutilangManager::GetMuti("分数:x", {"64"}) + " 键盘");
  EXPECT_EQ(card()->rows[0].percent->text(), "超越50%");
  EXPECT_EQ(card()->rows[1].score->text(), MutilangManager::GetMuti("分数:x", {"30"}));
}

// A single run has nothing to compare, so the line is just the score. With 8 and then 2 the best
// is still the first run, and the gain is written as 0 without a plus sign.
TEST_F(HistoryCardTest, BestLinesForOneRunAndForABestThatNeverMoved) {
  RunHistorySummary summary = RunHistorySummary::Of({MakeRun(8, "", 1.0, 10)});
  EXPECT_EQ(HistoryCard::BestLine(summary), "最佳 8");
  summary = RunHistorySummary::Of({MakeRun(8, "", 1.0, 10), MakeRun(2, "", 1.0, 1)});
  EXPECT_EQ(HistoryCard::BestLine(summary), "最佳 8 → 8 (0)");
}

// An empty list still opens the card: the message takes the place of the runs, and the count and
// best lines are blanked rather than showing a count of 0.
TEST_F(HistoryCardTest, ALevelWithoutRunsGetsAFriendlyLine) {
  Open();
  card()->Show("动态视力", {});
  EXPECT_TRUE(card()->IsOpen());
  EXPECT_TRUE(Active(card()->emptyObject.get()));
  EXPECT_FALSE(Active(card()->runsGroup.get()));
  EXPECT_EQ(card()->countText->text(), "");
  EXPECT_EQ(card()->bestText->text(), "");
}

TEST_F(HistoryCardTest, OpeningTakesAwayATipThatWouldLieOverTheCardsTitle) {
  Open();
  GameManagerScreens::Of(gm())->tipsPanel->Show("恭喜你完成所有测试");
  // Makes sure the tip is really up, or its absence after Show would prove nothing.
  ASSERT_TRUE(Active(GameManagerScreens::Of(gm())->tipsPanel->node()));
  card()->Show("动态视力", {});
  EXPECT_TRUE(card()->IsOpen());
  EXPECT_FALSE(Active(GameManagerScreens::Of(gm())->tipsPanel->node()));
  GameManagerScreens::Of(gm())->tipsPanel->Show("下一条");
  EXPECT_TRUE(Active(GameManagerScreens::Of(gm())->tipsPanel->node())) << "later tips show again";
}

TEST_F(HistoryCardTest, TheEntryOffersTheHistoryOnceThereIsARun) {
  Open();
  LevelUIItem* e = entry("动态视力");
  ASSERT_TRUE(e && e->historyButton);
  EXPECT_FALSE(e->historyButton->activeSelf());
  // Ending the level records a run, and the button must appear at once, without reopening the
  // selection. Only this level's entry gets it.
  e->levelItem->LevelEnd(true, 6);
  ASSERT_TRUE(e->historyButton->activeSelf());
  EXPECT_FALSE(entry("色彩感知")->historyButton->activeSelf());

  e->historyButton->GetComponent<zv::Button>()->Click();
  EXPECT_TRUE(card()->IsOpen());
  EXPECT_EQ(card()->shownLevel, "动态视力");
  EXPECT_EQ(card()->countText->text(), "共测试1次");
  EXPECT_EQ(card()->rows[0].score->text(), MutilangManager::GetMuti("分数:x", {"6"}));
  card()->Close();

  // While the selection's content is hidden (a level is being entered) it stays shut.
  GameManagerScreens::Of(gm())->levelSelect->Hide();
  e->OnClickHistory();
  // The handler was called directly, so a hidden button cannot be what keeps the card shut.
  EXPECT_FALSE(card()->IsOpen());
}

// Bars for fifty runs fit the chart; the lowest score (or 0) gets the shortest bar and the
// highest the full height, whatever the sign of the scores.
TEST(HistoryChartLayout, BarsFitTheChartAndFollowTheScores) {
  const zv::Vec2 size{860.0f, 380.0f};
  // The tallest possible bar: the chart's height less the strip below the bars and the room kept
  // above them.
  const float full = size.y - HistoryChart::kBaseLine - HistoryChart::kTopRoom;
  struct Case {
    std::vector<int> scores;
    std::size_t tallest, shortest;
    float shortestHeight;
  };
  std::vector<int> fifty(50);
  // Scores repeat 0 to 6, so several bars tie for highest and lowest; the case names the first of
  // each, 6 and 0.
  for (int i = 0; i < 50; ++i) fifty[static_cast<std::size_t>(i)] = i % 7;
  // The scale starts at the lower of 0 and the lowest score. A lone 7 is measured from 0 and gets
  // the full height, while -5 becomes the bottom of its own scale. Two zeros leave no range to
  // divide by, and both bars stay at the minimum.
  const std::vector<Case> cases = {
      {{7}, 0, 0, full},
      {{0, 4, 9}, 2, 0, HistoryChart::kMinBarHeight},
      {{-5, 10, 3}, 1, 0, HistoryChart::kMinBarHeight},
      {{0, 0}, 0, 0, HistoryChart::kMinBarHeight},
      {fifty, 6, 0, HistoryChart::kMinBarHeight},
  };
  for (const Case& c : cases) {
    const std::vector<HistoryChart::Bar> bars = HistoryChart::Layout(size, c.scores);
    ASSERT_EQ(bars.size(), c.scores.size());
    for (const HistoryChart::Bar& bar : bars) {
      // The foot is the middle of the bar's base and x = 0 is the middle of the chart, so half a
      // bar's width is allowed for on each side.
      EXPECT_GE(bar.foot.x - bar.size.x * 0.5f, -size.x * 0.5f);
      EXPECT_LE(bar.foot.x + bar.size.x * 0.5f, size.x * 0.5f);
      EXPECT_LE(bar.size.y, full + 0.01f);
      EXPECT_GE(bar.size.y, HistoryChart::kMinBarHeight);
    }
    EXPECT_FLOAT_EQ(bars[c.shortest].size.y, c.shortestHeight);
    // Equal heights are allowed, because runs with the same score share the top.
    for (const HistoryChart::Bar& bar : bars) EXPECT_LE(bar.size.y, bars[c.tallest].size.y);
    // Left to right in run order.
    for (std::size_t i = 1; i < bars.size(); ++i) EXPECT_GT(bars[i].foot.x, bars[i - 1].foot.x);
  }
  // No runs means no bars, not an error.
  EXPECT_TRUE(HistoryChart::Layout(size, {}).empty());
}

}  // namespace
