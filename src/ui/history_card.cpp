/*
 * Fills the history card from a level's runs and opens or closes it. Show summarises the runs,
 * sets the texts, hands the scores to the chart, places the best mark from the bars the chart
 * reports, and fills the rows before the card is switched on. Parts whose handle is empty are
 * skipped. The static line functions turn one value or summary into display text and touch no
 * state of the card.
 */
#include "ui/history_card.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "engine/animation/animation_player.h"
#include "engine/ui/text.h"
#include "services/multilang_manager.h"
#include "ui/game_manager_screens.h"
#include "ui/history_chart.h"
#include "ui/tips_panel.h"

void HistoryCard::Show(std::string_view levelKey) {
  Show(levelKey, RunHistory::Load(levelKey));
}

// Expects the runs oldest first: the chart takes them in that order and the rows read them from
// the back.
void HistoryCard::Show(std::string_view levelKey, const std::vector<RunRecord>& runs) {
  shownLevel = std::string(levelKey);
  const RunHistorySummary summary = RunHistorySummary::Of(runs);
  if (levelName) levelName->SetText(MutilangManager::GetMuti("LevelName_" + shownLevel));
  const bool any = summary.count > 0;
  if (runsGroup) runsGroup->SetActive(any);
  if (emptyObject) emptyObject->SetActive(!any);
  // The count and best texts stand outside runsGroup, so for a level without runs they have to be
  // blanked here or they would keep the previous level's words.
  if (countText)
    countText->SetText(any ? MutilangManager::GetMuti("共测试x次", {std::to_string(summary.count)})
                           : std::string());
  if (bestText) bestText->SetText(any ? BestLine(summary) : std::string());

  std::vector<int> scores;
  scores.reserve(runs.size());
  for (const RunRecord& run : runs) scores.push_back(run.score);
  if (HistoryChart* c = chart.get()) {
    // bestIndex counts in the order of runs, and scores was built in that same order, so it picks
    // the right bar. SetRuns must come before Bars, which lays out the scores just given.
    c->SetRuns(std::move(scores), summary.bestIndex);
    const std::vector<HistoryChart::Bar> bars = c->Bars();
    if (zv::Node* mark = bestMark.get()) {
      mark->SetActive(summary.bestIndex >= 0);
      // A bestIndex of -1 would turn into a huge index in the cast below, so the bars are read
      // only when there is a best run.
      if (summary.bestIndex >= 0) {
        const HistoryChart::Bar& best = bars[static_cast<std::size_t>(summary.bestIndex)];
        // Over the bar, kept inside the chart at its ends.
        const float half = c->node()->size().x * 0.5f - mark->size().x * 0.5f;
        // The bar is in the chart's local units while the mark is the chart's sibling, hence the
        // chart's position is added. With a chart 860 wide and a mark 110 wide, half is 430 - 55 =
        // 375, so a bar at x = -400 gets its mark at -375. The mark must not be wider than the
        // chart, or the clamp's bounds would cross.
        mark->SetAnchoredPosition(
            {std::clamp(best.foot.x, -half, half) + c->node()->anchoredPosition().x,
             best.foot.y + best.size.y + mark->size().y * 0.5f + c->node()->anchoredPosition().y});
      }
    }
  }

  for (std::size_t i = 0; i < rows.size(); ++i) {
    RunRow& row = rows[i];
    const bool listed = i < runs.size();
    if (row.row) row.row->SetActive(listed);
    // Leaving here also keeps the index below from wrapping. With 7 runs and 5 rows, row 0 takes
    // runs[6] and row 4 takes runs[2]; with 2 runs, rows 2 to 4 are hidden.
    if (!listed) continue;
    const RunRecord& run = runs[runs.size() - 1 - i];
    if (row.date) row.date->SetText(DateLine(run.date));
    if (row.score) {
      const std::string score = MutilangManager::GetMuti("分数:x", {std::to_string(run.score)});
      // A keyboard run was ranked on the keyboard table; the score's column has the room.
      row.score->SetText(
          run.input == RunInput::Keyboard ? score + " " + MutilangManager::GetMuti("键盘") : score);
    }
    if (row.percent)
      row.percent->SetText(MutilangManager::GetMuti("超越x%", {std::to_string(run.percent)}));
    if (row.length) row.length->SetText(LengthLine(run.seconds));
  }

  // The card's title lies where tips show; the selection's last tip is not about this card.
  if (GameManagerScreens* screens = GameManagerScreens::Current(); screens && screens->tipsPanel)
    screens->tipsPanel->Hide();
  node()->SetActive(true);
  if (zv::AnimationPlayer* tp = showTp.get()) {
    // Rewinds first, so a reopened card plays its entrance from the start.
    tp->SetNormalizedTime(0.0f);
    tp->PlayForward();
  }
  openAudio.Play();
}

void HistoryCard::Close() {
  // A second close, say from the back key after the button, plays no sound.
  if (!IsOpen()) return;
  closeAudio.Play();
  node()->SetActive(false);
}

bool HistoryCard::IsOpen() const {
  return node() && node()->activeSelf();
}

std::string HistoryCard::DateLine(const std::string& date) {
  // "YYYY-MM-DD HH:MM:SS" shows as month, day and minute; anything else as it is.
  if (date.size() == 19 && date[4] == '-' && date[13] == ':') return date.substr(5, 11);
  // Eleven characters from offset 5 leave "MM-DD HH:MM". Only the length and two separators are
  // tested, not the digits.
  return date.empty() ? std::string("—") : date;
}

std::string HistoryCard::LengthLine(double seconds) {
  // Written as a negated comparison so that NaN is caught along with zero and negative lengths;
  // isfinite then rules out infinity. A length of 42.26 shows as 42.3.
  if (!(seconds > 0.0) || !std::isfinite(seconds)) return "—";
  return MutilangManager::GetMuti("x秒", {fmt::format("{:.1f}", seconds)});
}

std::string HistoryCard::BestLine(const RunHistorySummary& summary) {
  if (summary.count <= 1)
    return MutilangManager::GetMuti("最佳x", {std::to_string(summary.bestScore)});
  // A first score of 120 and a best of 150 give "+30". The plus is added by hand because to_string
  // writes only a minus; an unchanged best shows a plain 0.
  const int change = summary.bestScore - summary.firstScore;
  return MutilangManager::GetMuti(
      "最佳x变化", {std::to_string(summary.firstScore), std::to_string(summary.bestScore),
                    change > 0 ? fmt::format("+{}", change) : std::to_string(change)});
}
