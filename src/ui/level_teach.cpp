/*
 * Runs the tutorial screen: Show takes a level, resets the screen and starts a delayed sound and
 * the loading of the level's tutorial. Close then leads back to the level selection, and
 * OnClickPlay into the level, with a video offer in between for a passed one. Both ways out go
 * through PlayClose.
 */
#include "ui/level_teach.h"

#include <array>
#include <string>

#include "core/game_manager.h"
#include "core/level_item.h"
#include "engine/animation/animation_player.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "sdk/ad_manager.h"
#include "sdk/statistical_sdk_manager.h"
#include "services/assets_manager.h"
#include "services/composite_format.h"
#include "services/multilang_manager.h"
#include "ui/game_manager_screens.h"
#include "ui/level_select.h"
#include "ui/teach_templates.h"
#include "ui/tips_panel.h"

namespace {
constexpr double kShowAudioDelay = 0.4;
}  // namespace

// A level named X gives "Assets/ABOriginal/Teach/X.prefab".
std::string LevelTeach::TeachPath(const std::string& levelName) {
  const std::array<std::string, 1> args{levelName};
  return CompositeFormat(teachPathFormat, args);
}

void LevelTeach::Show(std::shared_ptr<LevelItem> item) {
  levelItem = std::move(item);
  tps.clear();
  // The players are used by position, so the one that shows the screen has to come before the one
  // that closes it.
  for (auto* player : node()->GetComponents<zv::AnimationPlayer>()) tps.emplace_back(player);
  if (scroll && scroll->content) {
    zv::Node* content = scroll->content.get();
    content->SetAnchoredPosition({content->anchoredPosition().x, 0.0f});
    scroll->StopMovement();
  }
  if (levelName) levelName->SetText(levelItem ? levelItem->GetLevelName() : std::string());
  // A close still running would hide the screen again when it ends.
  if (tps.size() > 1 && tps[1]) tps[1]->Stop();
  if (!tps.empty() && tps[0]) tps[0]->Restart();
  // PlayClose switches input off; without this a reopened screen would take no taps.
  if (auto* group = node()->GetComponent<zv::CanvasGroup>()) group->SetInteractable(true);
  node()->SetActive(true);
  zv::StartRoutine(this, PlayShowAudio());
  LoadTeach();
  if (AdPanel) AdPanel->SetActive(false);
  if (doneGo) doneGo->SetActive(levelItem && levelItem->IsPass());
}

zv::Routine LevelTeach::PlayShowAudio() {
  co_await zv::WaitRealSeconds(kShowAudioDelay);
  showAudio.Play();
}

void LevelTeach::LoadTeach() {
  if (teachObject) zv::Scene::Destroy(teachObject.get());
  teachObject.Reset();
  // Counted up before the level is checked, so a Show without a level also drops a load still
  // under way. If request 1 answers after request 2 was made, it no longer matches.
  const std::uint64_t request = ++teachRequest_;
  if (!levelItem) return;
  TeachTemplates::RegisterMissing(levelItem->config);
  zv::Handle<LevelTeach> self(this);
  AssetsManager::LoadAssets<zv::Node>(
      TeachPath(levelItem->config.levelName),
      [self, request](std::shared_ptr<zv::Node> teachTemplate) {
        LevelTeach* teach = self.get();
        // Only the latest request places its copy: two quick Shows must not stack two
        // tutorials in the scroll view.
        if (teach && request == teach->teachRequest_) teach->PlaceTeach(std::move(teachTemplate));
      },
      false);
}

void LevelTeach::PlaceTeach(std::shared_ptr<zv::Node> teachTemplate) {
  if (!teachTemplate || !scroll || !scroll->content) return;
  zv::Node* content = scroll->content.get();
  teachObject = content->AddChild(std::move(teachTemplate));
  // Rebuilt after the child is added, so that the layout takes its size into account.
  if (auto* layout = content->GetComponent<zv::LayoutGroup>()) layout->Rebuild();
}

void LevelTeach::PlayClose() {
  closeAudio.Play();
  // No second tap while the screen closes.
  if (auto* group = node()->GetComponent<zv::CanvasGroup>()) group->SetInteractable(false);
  // With a closing player the screen stays active until the animation ends; without one it is
  // hidden at once.
  if (tps.size() > 1 && tps[1]) {
    tps[1]->Restart();
  } else {
    node()->SetActive(false);
  }
}

void LevelTeach::Close() {
  PlayClose();
  GameManagerScreens* screens = GameManagerScreens::Current();
  if (screens && screens->levelSelect) screens->levelSelect->Show();
}

void LevelTeach::OnClickPlay() {
  // Without videos to watch a passed test is replayed at once.
  if (!levelItem || !levelItem->IsPass() || !ADManager::HasVideosToWatch()) {
    EnterLevel();
    return;
  }
  if (AdPanel) AdPanel->SetActive(true);
  closeAudio.Play();
}

void LevelTeach::OnClickAd() {
  // The offer can be open while no video is ready. The tip is shown then, and the offer stays open
  // for another try.
  if (!ADManager::CanPlayVideo()) {
    GameManagerScreens* screens = GameManagerScreens::Current();
    if (screens && screens->tipsPanel)
      screens->tipsPanel->Show(MutilangManager::GetMuti(adNotReadyTip));
    return;
  }
  zv::Handle<LevelTeach> self(this);
  // Copied by value, since the screen may hold another level by the time the video ends.
  const std::string name = levelItem ? levelItem->config.levelName : std::string();
  ADManager::PlayVideoAd([self, name](bool success) {
    // Recorded whatever the result; success only decides whether the level is entered.
    StatisticalSdkManager::OnEvent({"广告", "视频", "重新玩", name});
    // A player who left the tutorial meanwhile is not sent into the level.
    LevelTeach* teach = self.get();
    if (success && teach && teach->node()->activeInHierarchy()) teach->EnterLevel();
  });
}

void LevelTeach::EnterLevel() {
  PlayClose();
  GameManager* gm = GameManager::instance.get();
  // The routine belongs to the game manager and not to this screen, which is closing at the same
  // time.
  if (gm && levelItem) zv::StartRoutine(gm, gm->EnterLevelIE(levelItem));
}
