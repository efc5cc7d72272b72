/*
 * Runs the level selection: a folding list of level groups, the overall progress, the way into a
 * level or its history, and the ads and final report. OnEnable starts it up once a level system
 * exists; from then on a listener keeps the progress current, and Show rebinds it if the manager
 * has moved to another system. The open and fold coroutines share openIndex, -1 meaning no group
 * is open. isHide blocks entering, history and folding from Hide until the next Show. Callbacks
 * hold a handle to the screen, since they may run after it is gone.
 */
#include "ui/level_select.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/level_system.h"
#include "engine/animation/animation_player.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/tween/node_tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_tweens.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "online/interface_to_online_config_mng.h"
#include "platform/storage/stored_settings.h"
#include "save/save_manager.h"
#include "sdk/ad_manager.h"
#include "sdk/statistical_sdk_manager.h"
#include "services/multilang_manager.h"
#include "ui/end_panel.h"
#include "ui/game_manager_screens.h"
#include "ui/history_card.h"
#include "ui/level_select_item.h"
#include "ui/level_teach.h"
#include "ui/tips_panel.h"

namespace {

using zv::platform::StoredSettings;

// Switches on exactly the player's animations of index greater than first.
void EnableAnimationsAfter(zv::AnimationPlayer* player, int first) {
  // With first = 1 and four animations, 2 and 3 are switched on, 0 and 1 off. Opening and folding
  // pass the group's id, so what moved on opening is what moves back.
  for (std::size_t i = 0; i < player->animationCount(); ++i)
    player->animation(i)->enabled = static_cast<int>(i) > first;
}

}  // namespace

void LevelSelect::OnEnable() {
  if (!started_) StartUp();
  zv::Log::Info("!");
  disableBanner = StoredSettings::GetInt(kDisableBannerKey, 0) == 1;
  if (!disableBanner) ADManager::ShowBanner();
}

void LevelSelect::OnDisable() {
  ADManager::HideBanner();
}

void LevelSelect::OnDestroy() {
  Unsubscribe();
}

void LevelSelect::StartUp() {
  GameManager* gm = GameManager::instance.get();
  // started_ stays false on this path, so the next OnEnable tries again.
  if (!gm || !gm->levelSystem) return;
  started_ = true;
  std::vector<LevelSelectItem*> found;
  node()->GetComponentsInChildren(found, true);
  items.clear();
  for (LevelSelectItem* item : found) {
    item->Init(this);
    // The id is the item's place in items. Clicks pass it back, and it also selects the animations
    // to play, so the order of items must match that of tp's animations.
    item->id = static_cast<int>(items.size());
    items.emplace_back(item);
  }
  Subscribe();
  RefreshProgress();
}

void LevelSelect::Subscribe() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->levelSystem) return;
  // Remembers which system holds the listener, so that it can be removed from there after the
  // manager has switched to a new one.
  catalogue_ = gm->levelSystem;
  zv::Handle<LevelSelect> self(this);
  passListener_ = gm->levelSystem->OnLevelPass.Add([self] {
    if (self) self->RefreshProgress();
  });
}

void LevelSelect::Unsubscribe() {
  // A system that no longer exists took its listener with it, so there is nothing to remove.
  if (auto old = catalogue_.lock()) old->OnLevelPass.Remove(passListener_);
  catalogue_.reset();
  passListener_ = 0;
}

void LevelSelect::Rebind() {
  GameManager* gm = GameManager::instance.get();
  if (!started_ || !gm || !gm->levelSystem || catalogue_.lock() == gm->levelSystem) return;
  // Must come before Subscribe, which overwrites both the remembered system and the listener's id;
  // the old listener could not be removed afterwards.
  Unsubscribe();
  for (auto& item : items)
    if (item) item->Rebind();
  Subscribe();
  RefreshProgress();
}

void LevelSelect::Update() {
  if (std::optional<std::string> tip = SaveManager::TakeCannotSaveTip()) {
    GameManagerScreens* screens = GameManagerScreens::Current();
    if (screens && screens->tipsPanel) screens->tipsPanel->Show(*tip);
  }
  // Refreshes on the first frame the timer has run out, then again about every kAdRefreshSeconds
  // rather than on each frame.
  if (timer <= 0.0f) {
    RefreshAdState();
    timer = kAdRefreshSeconds;
  }
  timer -= static_cast<float>(zv::Engine::Instance().time().deltaTime);
  PlaceReportButton();
}

void LevelSelect::PlaceReportButton() {
  zv::Node* button = reportButton.get();
  if (!button) return;
  zv::Node* strip = floatingAppRecommendPanel ? floatingAppRecommendPanel->node() : nullptr;
  const bool beside = strip && strip->activeSelf();
  const float width = beside ? kReportBesideStripWidth : kReportWidth;
  // The width doubles as the record of the current layout, so this per-frame call usually ends
  // here. It relies on the two width constants being different.
  if (button->size().x == width) return;
  constexpr float kGap = 30.0f;
  const float stripLeft = strip ? kStripX - strip->size().x * 0.5f : 0.0f;
  button->SetSizeDelta({width, button->size().y});
  // Beside the strip, the button's right edge ends kGap before the strip's left edge. With that
  // edge at 100 and a width of 400, the centre is 100 - 30 - 200 = -130 and the right edge 70.
  button->SetAnchoredPosition(
      {beside ? stripLeft - kGap - width * 0.5f : 0.0f, button->anchoredPosition().y});
  if (zv::Node* label = button->FindChild("Text")) label->SetSizeDelta({width, button->size().y});
}

void LevelSelect::Show() {
  // Activation comes first because it may run StartUp through OnEnable, and Rebind does nothing
  // before that has succeeded.
  node()->SetActive(true);
  Rebind();
  isHide = false;
  if (contentGroup) contentGroup->SetInteractable(true);
  if (hideTp) hideTp->PlayBack();
  RefreshAdState();
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->interfaceToOnlineConfigMng)
    gm->interfaceToOnlineConfigMng->OpenAppRecommend_FloatingPanel(floatingAppRecommendPanel.get());
}

void LevelSelect::Hide() {
  // The node stays active, so Update and the coroutines started on this screen go on; the banner
  // is taken down in OnDisable, not here.
  isHide = true;
  if (contentGroup) contentGroup->SetInteractable(false);
  if (hideTp) hideTp->PlayForward();
}

void LevelSelect::EnterLevel(std::string_view levelName) {
  // EnterLevelRoutine calls Hide, so further taps during its delay are ignored.
  if (isHide) return;
  // The name is copied into a string because the routine still needs it after its wait, when the
  // caller's view may no longer be valid.
  zv::StartRoutine(this, EnterLevelRoutine(std::string(levelName)));
}

void LevelSelect::OpenHistory(std::string_view levelName) {
  if (isHide) return;
  if (HistoryCard* card = historyCard.get()) card->Show(levelName);
}

zv::Routine LevelSelect::EnterLevelRoutine(std::string levelName) {
  enterLevelClick.Play();
  Hide();
  co_await zv::WaitRealSeconds(kEnterDelaySeconds);
  zv::Log::Info("进入" + levelName);
  // The manager and the level are looked up after the wait, as either may have changed during it.
  GameManager* gm = GameManager::instance.get();
  std::shared_ptr<LevelItem> item =
      gm && gm->levelSystem ? gm->levelSystem->GetItemPtrByName(levelName) : nullptr;
  GameManagerScreens* screens = GameManagerScreens::Of(gm);
  if (item && screens && screens->levelTeach) {
    screens->levelTeach->Show(std::move(item));
    co_return;
  }
  // Nothing to go to: the selection comes back rather than staying hidden.
  zv::Log::Errorf("无法进入关卡：{}", levelName);
  Show();
}

void LevelSelect::OnClickButton(int id) {
  // Stopping the earlier routine matters when a second click comes during the opening: otherwise
  // the first would still unfold its group after the second had begun to fold the list.
  clickButton.Stop();
  clickButton = zv::StartRoutine(this, OpenRoutine(id));
}

zv::Routine LevelSelect::OpenRoutine(int id) {
  // With a group open, a click on any id just folds it; opening another group takes a second
  // click.
  if (openIndex != -1) {
    CloseCurrentSelect();
    co_return;
  }
  if (id < 0 || id >= static_cast<int>(items.size()) || !items[id] || !tp) {
    zv::Log::Errorf("没有这个关卡分组：{}", id);
    co_return;
  }
  openAudio.Play();
  openIndex = id;
  // The list grows before the groups move, so there is room for them to spread into.
  SetListHeight(foldedListHeight + unfoldHeight);
  // Playing back spreads the groups after this one apart, and playing forward folds them together
  // again. The group's own content unfolds once that is done.
  EnableAnimationsAfter(tp.get(), id);
  tp->PlayBack();
  co_await zv::WaitRealSeconds(tp->duration());
  if (LevelSelectItem* group = items[id].get(); group && group->tp) {
    group->tp->PlayForward();
    ScrollToGroup(*group);
  }
}

void LevelSelect::ScrollToGroup(const LevelSelectItem& group) {
  zv::Node* list = groupList.get();
  zv::Node* view = list ? list->parent() : nullptr;
  if (!view) return;
  // The list's offset from the viewport's top; the unfolded group is brought whole into
  // sight, its header first when it is taller than the viewport.
  const float top = -group.node()->anchoredPosition().y;
  // Take a viewport of 1000, a group with its top at 900, a header of 100 and an unfoldHeight of
  // 600. The bottom is 1600, so from 0 the list scrolls to 600, just enough to show the end. With
  // an unfoldHeight of 1200 the bottom is 2200 and 1200 would be needed, but the limit at top
  // gives 900 and the header stays visible.
  const float bottom = top + group.node()->size().y + unfoldHeight;
  const float current = list->anchoredPosition().y;
  const float target = std::min(std::max(current, bottom - view->size().y), top);
  if (target == current) return;
  // Ends any leftover scrolling, which would pull against the tween.
  if (auto* scroll = view->GetComponent<zv::ScrollView>()) scroll->StopMovement();
  zv::TweenAnchoredY(list, target, kScrollSeconds).SetRealTime().SetEase(zv::Ease::OutQuad);
}

void LevelSelect::CloseCurrentSelect() {
  foldButton.Stop();
  foldButton = zv::StartRoutine(this, FoldRoutine());
}

zv::Routine LevelSelect::FoldRoutine() {
  if (isHide || !tp) co_return;
  // With no group open, the whole list is played to its folded state.
  if (openIndex == -1) {
    tp->SetAllAnimationsEnabled(true);
    tp->PlayForward();
    co_return;
  }
  // Folding reverses the opening: the group's content first, then the groups after it. openIndex
  // is cleared after the wait, so a click in between still counts as a click on an open list and
  // restarts the fold.
  closeAuido.Play();
  if (openIndex < static_cast<int>(items.size()) && items[openIndex]) {
    if (zv::AnimationPlayer* groupTp = items[openIndex]->tp.get()) {
      groupTp->PlayBack();
      co_await zv::WaitRealSeconds(groupTp->duration());
    }
  }
  EnableAnimationsAfter(tp.get(), openIndex);
  tp->PlayForward();
  openIndex = -1;
  SetListHeight(foldedListHeight);
}

void LevelSelect::SetListHeight(float height) {
  if (zv::Node* list = groupList.get()) list->SetHeight(height);
}

void LevelSelect::RefreshProgress() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->levelSystem) return;
  int n = 0;
  for (const auto& [name, item] : gm->levelSystem->levelDic) n += item->IsPass() ? 1 : 0;
  const int total = static_cast<int>(gm->levelSystem->levelDic.size());
  // The slider takes the number of passed levels, not a fraction. With 3 of 10 passed it gets 3,
  // the progress text gets 3 and 7, and the report label 3 and 10.
  if (progressSlider) progressSlider->SetValue(static_cast<float>(n));
  if (progressText)
    progressText->SetText(
        MutilangManager::GetMuti("progressText", {std::to_string(n), std::to_string(total - n)}));
  if (reportLabel)
    reportLabel->SetText(n < total
                             ? MutilangManager::GetMuti("reportButtonProgress",
                                                        {std::to_string(n), std::to_string(total)})
                             : MutilangManager::GetMuti("最终报告"));
  // An empty catalogue (unreadable level data) is not a finished game.
  if (n < total || total == 0) {
    if (progressObject) progressObject->SetActive(true);
    if (finishObject) finishObject->SetActive(false);
    return;
  }
  // finishObject serves as the memory of the congratulation: the tip shows only while it is still
  // inactive, so this test has to precede its activation below.
  if (finishObject && !finishObject->activeSelf()) ShowTip("恭喜你完成所有测试");
  if (progressObject) progressObject->SetActive(false);
  if (finishObject) finishObject->SetActive(true);
}

void LevelSelect::RefreshAdState() {
  GameManager* gm = GameManager::instance.get();
  // The "zqr" channel can turn the offer off with an online value of "0"; other channels do not
  // look at the setting.
  const bool channelAllows = !gm || gm->channel.channelId != "zqr" ||
                             StatisticalSdkManager::GetOnLineConfig("bannerToggleForZQR") != "0";
  const bool offered =
      channelAllows && !disableBanner && ADManager::HasVideosToWatch() && ADManager::CanPlayVideo();
  if (disabneBannerButton) disabneBannerButton->SetActive(offered);
}

void LevelSelect::DisableBanner() {
  if (!ADManager::CanPlayVideo()) return;
  zv::Handle<LevelSelect> self(this);
  ADManager::PlayVideoAd([self](bool) {
    StatisticalSdkManager::OnRemoveBannerVideo();
    // Stored before the screen is checked, so the choice is kept even if the selection was
    // destroyed during the ad.
    StoredSettings::SetInt(kDisableBannerKey, 1);
    ADManager::HideBanner();
    LevelSelect* select = self.get();
    if (!select) return;
    select->disableBanner = true;
    select->ShowTip("感谢您的支持");
    select->RefreshAdState();
  });
}

void LevelSelect::ShowEndAdPanel() {
  // The prompt is skipped when there is no video to offer or when OpenEndPanel has already
  // recorded a played one; the report then opens directly.
  if (!ADManager::HasVideosToWatch() || StoredSettings::GetInt(kEndAdKey, 0) == 1) {
    ShowReport();
    Hide();
    return;
  }
  if (zv::CanvasGroup* prompt = endAdPanel.get()) {
    prompt->node()->SetActive(true);
    prompt->SetAlpha(0.0f);
    zv::TweenAlpha(prompt, 1.0f, kEndAdFadeSeconds).SetRealTime();
  } else {
    zv::Log::Error("关卡选择没有最终报告提示面板");
  }
  // The banner stays down while the prompt is up; CloseEndAdPanel brings it back unless it has
  // been disabled.
  ADManager::HideBanner();
}

void LevelSelect::OpenEndPanel() {
  if (ADManager::CanPlayVideo()) {
    zv::Handle<LevelSelect> self(this);
    ADManager::PlayVideoAd([self](bool) {
      if (LevelSelect* select = self.get()) {
        select->ShowReport();
        select->Hide();
      }
      // Outside the check, so it is recorded even when the screen is gone.
      StoredSettings::SetInt(kEndAdKey, 1);
    });
    return;
  }
  // Without a video ready the report opens all the same, after a tip.
  ShowTip("广告没准备要呀\n饿一顿也没什么的...没关系的...");
  ShowReport();
  Hide();
}

void LevelSelect::CloseEndAdPanel() {
  if (zv::CanvasGroup* prompt = endAdPanel.get()) prompt->node()->SetActive(false);
  if (!disableBanner) ADManager::ShowBanner();
}

void LevelSelect::ShowReport() {
  // The prompt is closed here because the ways to the report all pass through this method, whether
  // or not the prompt was shown.
  if (zv::CanvasGroup* prompt = endAdPanel.get()) prompt->node()->SetActive(false);
  GameManagerScreens* screens = GameManagerScreens::Current();
  if (screens && screens->endPanel)
    screens->endPanel->Show();
  else
    zv::Log::Error("没有最终报告界面");
}

void LevelSelect::ShowTip(const std::string& key) {
  // Takes a text key, not finished text. Without a tips panel the translated tip goes to the log.
  const std::string text = MutilangManager::GetMuti(key);
  GameManagerScreens* screens = GameManagerScreens::Current();
  if (screens && screens->tipsPanel)
    screens->tipsPanel->Show(text);
  else
    zv::Log::Info(text);
}

void LevelSelect::Close() {
  if (GameManager* gm = GameManager::instance.get()) gm->RestartGame();
}
