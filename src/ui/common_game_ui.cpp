/*
 * Binds a HUD to one level and keeps its time, life and score displays in step with that level's
 * events, then plays the result sequence when the level ends. Listen ties the two together, and
 * the event callbacks lead to Init, the refresh methods and ShowEndPanel. The end routine records
 * the score, turns it into one whole percent, and lets the bar, counter, histogram and judgement
 * follow from that number. The end sequence runs on real time. The buttons it reveals go through
 * Leave, which destroys the level and lets the HUD be left only once.
 */
#include "ui/common_game_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/game_manager.h"
#include "core/level_object.h"
#include "core/score_distribution.h"
#include "core/score_to_rank.h"
#include "engine/animation/animation_player.h"
#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "engine/tween/node_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic_animations.h"
#include "engine/ui/graphic_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "sdk/ad_manager.h"
#include "services/multilang_manager.h"
#include "ui/game_manager_screens.h"
#include "ui/level_teach.h"
#include "ui/score_histogram.h"
#include "ui/tips_panel.h"

namespace {

// The node a display shows on: its pulse's node, or the text's own when it has no pulse.
zv::Node* DisplayNode(const zv::Handle<zv::AnimationPlayer>& pulse,
                      const zv::Handle<zv::Text>& text) {
  if (pulse) return pulse->node();
  return text ? text->node() : nullptr;
}

}  // namespace

std::string CommonGameUI::LifeText(float life) {
  return fmt::format("{}", life);
}

int CommonGameUI::DisplayPercent(float percent) {
  return ScoreToRank::WholePercent(percent);
}

const char* CommonGameUI::JudgementKey(int p) {
  // The bounds are strict, so a value on a boundary falls to the lower judgement: 86 gets the
  // first key, 85 the second, and 30 the last.
  if (p > 85) return "天纵之才";
  if (p > 60) return "你很有天赋";
  if (p > 30) return "普通也是一种幸福";
  return "每个人都有不擅长的事情";
}

zv::Color CommonGameUI::TowerColorAt(int p) const {
  return zv::Color::Lerp(towerColor[0], towerColor[1], static_cast<float>(p) / 100.0f);
}

float CommonGameUI::TowerYAt(int p) {
  // Linear between the two stops: p = 50 gives -115 + 197 * 0.5 = -16.5, and p = 100 gives 82.
  return kTowerBottomY + (kTowerTopY - kTowerBottomY) * static_cast<float>(p) / 100.0f;
}

void CommonGameUI::Awake() {
  // A HUD built under its level binds here; Init calls Listen again, which returns at once for the
  // same level.
  if (LevelObject* lo = node()->GetComponentInParent<LevelObject>()) Listen(lo);
}

void CommonGameUI::LateUpdate() {
  // Each text keeps its own slot in fitted_, since the slot remembers that text's original size.
  // Running late in the frame picks up texts written during it.
  Fit(timeText.get(), fitted_[0]);
  Fit(lifeText.get(), fitted_[1]);
  Fit(scoreText.get(), fitted_[2]);
}

void CommonGameUI::Fit(zv::Text* text, FittedText& fitted) {
  // Only a changed text is measured again, so an unchanged display costs one string comparison a
  // frame.
  if (!text || text->text() == fitted.text) return;
  // The original size is taken once, before the first shrink; reading it later would take a
  // reduced size as the base and the text could not grow back.
  if (fitted.baseSize == 0) fitted.baseSize = text->fontSize();
  fitted.text = text->text();
  constexpr int kSmallest = 24;
  const float box = text->node()->size().x;
  // The width has to be measured at the original size, because the ratio below scales from that
  // size.
  text->SetFontSize(fitted.baseSize);
  const float wide = text->preferredWidth();
  if (box <= 0.0f || wide <= box) return;
  // Two lines of the box's width hold the text at this size, with room for where CJK
  // lines break.
  const int size = static_cast<int>(static_cast<float>(fitted.baseSize) * 1.6f * box / wide);
  // At base size 56 in a box of 150, a text 300 wide gives 56 * 1.6 * 150 / 300 = 44. One 160 wide
  // gives 84, which is clamped back to 56 and simply wraps. The base size must be at least 24, as
  // std::clamp needs its lower bound no higher than its upper one.
  text->SetFontSize(std::clamp(size, kSmallest, fitted.baseSize));
}

CommonGameUI* CommonGameUI::Of(const LevelObject* lo) {
  // The level holds its HUD under a more general type, so a level with a different kind of HUD
  // yields null here, as does a null level.
  return lo ? dynamic_cast<CommonGameUI*>(lo->gameUI.get()) : nullptr;
}

void CommonGameUI::Listen(LevelObject* lo) {
  // Without this return, Awake followed by Init would add every callback twice, and each event
  // would be handled twice.
  if (levelObject.get() == lo) return;
  levelObject = lo;
  lo->gameUI = this;
  // A HUD bound to another level since then, or gone, ignores this one.
  auto bound = [self = zv::Handle<CommonGameUI>(this), lo]() -> CommonGameUI* {
    CommonGameUI* ui = self.get();
    return ui && ui->levelObject.get() == lo ? ui : nullptr;
  };
  LevelEvents& events = lo->events;
  events.OnInit.Add([bound] {
    if (CommonGameUI* ui = bound()) ui->Init(ui->levelObject.get());
  });
  events.OnLifeChanged.Add([bound](float damage) {
    if (CommonGameUI* ui = bound()) ui->RefreshLife(damage);
  });
  events.OnTimeChanged.Add([bound] {
    if (CommonGameUI* ui = bound()) ui->RefreshTime();
  });
  events.OnTimeAdded.Add([bound](float count) {
    if (CommonGameUI* ui = bound()) ui->AddTime(count);
  });
  events.OnScoreAdded.Add([bound](int count) {
    if (CommonGameUI* ui = bound()) ui->AddScore(count);
  });
  events.OnDone.Add([bound] {
    if (CommonGameUI* ui = bound()) ui->ShowEndPanel();
  });
}

void CommonGameUI::Init(LevelObject* lo) {
  if (!lo) {
    zv::Log::Error("CommonGameUI没有关卡");
    return;
  }
  Listen(lo);
  // A level without a time limit or without lives hides the whole display, not just its number.
  if (zv::Node* time = DisplayNode(timeTP, timeText)) time->SetActive(lo->timeLimit > 0.0f);
  if (zv::Node* life = DisplayNode(lifeTp, lifeText)) life->SetActive(lo->lifeMax > 0);
  if (scoreText) scoreText->SetText("0");
  if (zv::AnimationPlayer* entrance = showEndPanelTP.get()) {
    entrance->SetNormalizedTime(0.0f);
    entrance->node()->SetActive(false);
  }
  // Zero damage writes the starting count without playing the pulse.
  RefreshLife(0.0f);
  node()->SetAsLastSibling();
}

void CommonGameUI::RefreshLife(float damage) {
  LevelObject* lo = levelObject.get();
  if (lifeText && lo) lifeText->SetText(LifeText(lo->life));
  if (damage > 0.0f && lifeTp) lifeTp->Restart();
}

void CommonGameUI::RefreshTime() {
  LevelObject* lo = levelObject.get();
  if (!timeText || !lo) return;
  // A big negative AddTime leaves the time below 0 for one call; the HUD never shows that.
  const int shown = std::max(0, static_cast<int>(lo->time + 0.5f));
  timeText->SetText(std::to_string(shown));
}

void CommonGameUI::Jump(zv::Text* jumpText, zv::AnimationPlayer* pulse, float count) {
  if (count == 0.0f) count = 0.0f;  // no "-0"
  // Zero counts as a loss here: 0 is shown red without a sign, 5 as a green "+5".
  const zv::Color color = count <= 0.0f ? kRed : kGreen;
  if (jumpText) {
    jumpText->SetColor(color);
    jumpText->SetText(count <= 0.0f ? fmt::format("{}", count) : fmt::format("+{}", count));
  }
  if (!pulse) return;
  // Only the colour is replaced; the animation's target alpha stays as it was built.
  if (auto* tint = pulse->GetAnimation<zv::ColorAnimation>())
    tint->to = zv::Color(color.r, color.g, color.b, tint->to.a);
  pulse->Restart();
}

void CommonGameUI::AddTime(float count) {
  RefreshTime();
  Jump(timeJumpText.get(), timeTP.get(), count);
}

void CommonGameUI::AddScore(int count) {
  if (scoreText && levelObject) scoreText->SetText(std::to_string(levelObject->score));
  Jump(scoreJumpText.get(), scoreTP.get(), static_cast<float>(count));
}

void CommonGameUI::ShowEndPanel() {
  // A second end replaces the first routine instead of running two over one panel.
  endRoutine_.Stop();
  endRoutine_ = zv::StartRoutine(this, ShowEndPanelIE());
}

zv::Routine CommonGameUI::ShowEndPanelIE() {
  LevelObject* lo = levelObject.get();
  if (!lo) {
    zv::Log::Error("CommonGameUI没有关卡");
    co_return;
  }
  if (zv::AnimationPlayer* entrance = showEndPanelTP.get()) {
    entrance->node()->SetActive(true);
    entrance->SetRealTime(true);
    entrance->Restart();
  }
  const int score = lo->score;
  std::string levelName;
  if (LevelItem* item = lo->levelItem.get()) {
    item->LevelEnd(true, score);
    levelName = item->config.levelName;
    if (levelNameEndPanel)
      levelNameEndPanel->SetText(lo->runInput == RunInput::Keyboard
                                     ? MutilangManager::GetMuti("x（键盘）", {item->GetLevelName()})
                                     : item->GetLevelName());
  } else {
    zv::Log::Error("关卡没有LevelItem，成绩没有记录");
  }
  if (scoreTextEndPanel)
    scoreTextEndPanel->SetText(MutilangManager::GetMuti("分数:x", {std::to_string(score)}));
  // A keyboard run is ranked on its level's keyboard table.
  const std::string rankName = ScoreToRank::RankName(levelName, lo->runInput);
  // This one number drives the text, counter, bar height, tints and judgement, so they cannot
  // disagree.
  const int p = DisplayPercent(ScoreToRank::GetDisplayPercent(rankName, score));
  // The text is in place but transparent until the last step fades it to black; the buttons
  // likewise start with no height and grow then.
  if (downPercent) {
    downPercent->SetText(MutilangManager::GetMuti("超越x%人类", {std::to_string(p)}));
    downPercent->SetColor(zv::Color::Clear());
  }
  for (zv::Node* button : {okButton.get(), retryButton.get()})
    if (button) button->SetHeight(0.0f);
  if (towerTrans) towerTrans->SetAnchoredPosition({0.0f, kTowerBottomY});
  if (tower) tower->SetLocalScale(2.0f);
  if (towerImage) towerImage->SetColor(towerColor[0]);
  if (towerPercent) towerPercent->SetText("0%");
  if (ScoreHistogram* histogram = scoreHistogram.get()) {
    // A second end starts the growth over; the first one's must not run on.
    zv::KillTweens(histogram);
    histogram->reachedColor = TowerColorAt(p);
    const LevelItem* played = lo->levelItem.get();
    histogram->Show(ScoreDistribution::ForLevel(rankName, score), score,
                    played ? std::optional<int>(played->saveData.score) : std::nullopt);
  }
  // With the default bar time of 1 second, the judgement and buttons come 0.4 + 1.0 = 1.4 real
  // seconds after the panel opens.
  co_await zv::WaitRealSeconds(kEndPanelWait);

  if (towerImage)
    zv::TweenColor(towerImage.get(), TowerColorAt(p), towerAnimTime)
        .SetEase(zv::Ease::OutQuad)
        .SetRealTime();
  if (towerTrans)
    zv::TweenAnchoredPosition(towerTrans.get(), {0.0f, TowerYAt(p)}, towerAnimTime).SetRealTime();
  if (towerPercent) {
    // Real time, like the bar: game time stands still behind the result panel.
    zv::Handle<zv::Text> counter = towerPercent;
    zv::TweenFromTo<int>(0, p, towerAnimTime,
                         [counter](int value) {
                           if (counter) counter->SetText(std::to_string(value) + "%");
                         })
        .SetTarget(counter.get())
        .SetRealTime();
  }
  // An inactive histogram is not animated. The tween takes the histogram as its target, which is
  // how KillTweens above finds it when the sequence starts over.
  if (ScoreHistogram* histogram = scoreHistogram.get();
      histogram && histogram->node()->activeSelf()) {
    zv::Handle<ScoreHistogram> grown = scoreHistogram;
    zv::TweenFromTo<float>(0.0f, 1.0f, towerAnimTime,
                           [grown](float value) {
                             if (grown) grown->SetReveal(value);
                           })
        .SetTarget(histogram)
        .SetRealTime();
  }
  endAudio.Play();
  co_await zv::WaitRealSeconds(towerAnimTime);

  if (GameManagerScreens* screens = GameManagerScreens::Current(); screens && screens->tipsPanel)
    screens->tipsPanel->Show(MutilangManager::GetMuti(JudgementKey(p)));
  if (downPercent)
    zv::TweenColor(downPercent.get(), zv::Color::Black(), kRevealSeconds).SetRealTime();
  for (zv::Node* button : {okButton.get(), retryButton.get()})
    if (button)
      zv::TweenSize(button, {button->size().x, kOkButtonHeight}, kRevealSeconds).SetRealTime();
}

void CommonGameUI::OnClickOKButton() {
  Leave();
}

void CommonGameUI::OnClickRetry() {
  LevelObject* lo = levelObject.get();
  // This copy of the shared pointer keeps the item alive after Leave has destroyed the level that
  // held it.
  std::shared_ptr<LevelItem> item = lo ? lo->levelItem : nullptr;
  // Leave is tested first, so the level is left even when there is no item to replay; a false
  // result means an earlier tap already left.
  if (!Leave() || !item) return;
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  if (!ADManager::HasVideosToWatch()) {
    // The routine belongs to the game manager because the HUD goes away with the level.
    zv::StartRoutine(gm, gm->EnterLevelIE(item));
  } else if (GameManagerScreens* screens = GameManagerScreens::Of(gm);
             screens && screens->levelTeach) {
    screens->levelTeach->Show(item);
    screens->levelTeach->OnClickPlay();
  }
}

bool CommonGameUI::Leave() {
  // The level goes at the end of the frame; a second tap before then must not leave twice.
  if (leaving_) return false;
  leaving_ = true;
  if (levelEndTween) {
    levelEndTween->SetRealTime(true);
    levelEndTween->Restart();
  }
  okAudio.Play();
  GameManager* gm = GameManager::instance.get();
  // The game manager's current level is preferred; the HUD's own is the fallback when there is no
  // manager or it has no level.
  LevelObject* level = gm && gm->currentLevel ? gm->currentLevel.get() : levelObject.get();
  if (level) zv::Scene::Destroy(level->node());
  if (gm) gm->ExitLevel();
  return true;
}

void CommonGameUI::OnClickClose() {
  LevelObject* lo = levelObject.get();
  // Once the level is over the result panel covers the button; a stray tap records nothing.
  if (!lo || lo->done) return;
  lo->OnDone();
}
