#include "core/game_manager.h"

#include <random>

#include "core/score_to_rank.h"
#include "engine/assets/asset_store.h"
#include "engine/core/local_time.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "online/interface_to_online_config_mng.h"
#include "platform/device/application.h"
#include "platform/device/device_id.h"
#include "platform/device/screen.h"
#include "platform/launch_options.h"
#include "platform/storage/stored_settings.h"
#include "save/save_manager.h"
#include "sdk/ad_manager.h"
#include "sdk/statistical_sdk_manager.h"
#include "services/assets_manager.h"
#include "services/channel_object.h"
#include "services/expand.h"
#include "services/multilang_manager.h"

namespace {

// The local date and time in the platform's usual text form.
std::string LocalDateTimeText() {
  return zv::LocalTimeText("%Y/%m/%d %H:%M:%S");
}

}  // namespace

void GameManager::Awake() {
  Boot();
}

void GameManager::Boot() {
  bootStep.Raise(1);
  StorePlayerId();

  bootStep.Raise(2);
  instance = this;
  MutilangManager::SetTableSource([] {
    GameManager* gm = instance.get();
    return gm && gm->usefulAssets.langAsset ? gm->usefulAssets.langAsset->text
                                            : MutilangManager::AuthoredTableText();
  });
  ChannelObject::channelSource = [] {
    GameManager* gm = instance.get();
    return gm ? gm->channel.channelId : std::string();
  };
  MutilangManager::SetLanguageSource([] {
    GameManager* gm = instance.get();
    return gm ? gm->settingData.language : std::string("cn");
  });

  bootStep.Raise(3);
  if (screens) screens->HideAtBoot();

  bootStep.Raise(4);
  ADManager::Init(channel.channelId);

  bootStep.Raise(5);
  StatisticalSdkManager::Init(channel.channelId);

  bootStep.Raise(6);
  SaveManager::Init();

  bootStep.Raise(7);
  levelSystem = std::make_shared<LevelSystem>();
  levelSystem->Init();

  bootStep.Raise(8);
  audioManager = std::make_unique<AudioManager>();
  AudioManagerHost host;
  host.node = node();
  host.OnUpdate = &OnUpdate;
  host.OnGameStateChange = &OnGameStateChange;
  zv::Handle<GameManager> self(this);
  host.currentGameState = [self] { return self ? self->currentGameState : GameState::Null; };
  host.soundVolume = [self] { return self ? self->settingData.sound : 1.0; };
  host.musicVolume = [self] { return self ? self->settingData.music : 1.0; };
  audioManager->Init(std::move(host));

  bootStep.Raise(9);
  poorManager = std::make_unique<PoolManager>();
  poorManager->Init(this);

  bootStep.Raise(10);
  SeedRandomStreams();

  bootStep.Raise(11);
  SetTargetFrame(60);

  bootStep.Raise(12);
  settingData =
      SaveManager::LoadObject<SettingData>(SettingData::saveFileName, SettingData::saveKey)
          .value_or(SettingData{});

  bootStep.Raise(13);
  if (InterfaceToOnlineConfigMng* online = interfaceToOnlineConfigMng.get())
    online->Init(channel.channelId, settingData.language);
  else
    zv::Log::Error("场景里没有InterfaceToOnlineConfigMng");

  bootStep.Raise(14);
  zv::StartRoutine(this, ShowLogo());

  bootStep.Raise(15);
  if (usefulAssets.scoreAsset)
    ScoreToRank::Init(usefulAssets.scoreAsset->text);
  else
    ScoreToRank::Init();

  bootStep.Raise(16);
  ScoreToRank::InitCurves();
}

// The id is made once, from the device id followed by the local time, and is kept on later starts
// because a stored value ends the method early.
void GameManager::StorePlayerId() {
  if (!zv::platform::StoredSettings::GetString("PlayerID").empty()) return;
  zv::platform::StoredSettings::SetString("PlayerID",
                                          zv::platform::DeviceId::Get() + LocalDateTimeText());
}

void GameManager::SeedRandomStreams() {
  // Both seeds are drawn from generators seeded by one number: --seed's, or one from the
  // clock, logged so that the run can be played again with --seed.
  const std::uint32_t seed = zv::platform::LaunchOptions::RunSeed();
  zv::Log::Infof("seed {}", seed);
  std::uniform_int_distribution<int> draw(0, 9999);
  std::mt19937 first(seed);
  Expand::SetRandomSeed2TrueRandom(draw(first));
  std::mt19937 second(seed + 1u);
  Expand::SetRandomSeed(draw(second));
}

zv::Routine GameManager::ShowLogo() {
  if (!isShowLogo) {
    if (screens) screens->ShowLogo();
    co_await zv::WaitSeconds(kLogoSeconds);
    // Set only after the wait, so a scene restarted while the logo is showing shows it again.
    isShowLogo = true;
    ShowTitlePanel();
  } else {
    ShowTitlePanel();
  }
}

void GameManager::ShowTitlePanel() {
  if (screens) screens->ShowTitle();
}

void GameManager::Update() {
  OnUpdate.Raise();
}

void GameManager::OnDestroy() {
  // The services made at boot go with the scene; the next boot makes them again.
  audioManager.reset();
}

void GameManager::StartGame(bool) {
  // A total other than zero means there is progress already, so the opening messages are skipped.
  if (levelSystem && levelSystem->totleLevelScore != 0) {
    if (screens) screens->ShowLevelSelect(false);
    return;
  }
  std::vector<std::string> messages;
  for (int i = 1; i <= 8; ++i)
    messages.push_back(MutilangManager::GetMuti("startGameMsg" + std::to_string(i)));
  zv::Handle<GameManager> self(this);
  // Added on every call and never removed, as the dialogue box keeps its listeners.
  const bool shown = screens && screens->ShowDialogue(messages, [self] {
    if (self && self->screens) self->screens->ShowLevelSelect(false);
  });
  // Without a dialogue box no callback will come, so the flow moves on from here.
  if (!shown) OnFirstMessageEnd();
}

void GameManager::OnFirstMessageEnd() {
  if (screens) screens->ShowLevelSelect(false);
}

void GameManager::ChangeGameState(GameState state) {
  zv::Log::Info(std::string(GameStateName(state)));
  // Setting the current state again stops here, so listeners hear only real changes.
  if (state == currentGameState) return;
  // Only stopping is done here; entering another state leaves the time scale as it was. In this
  // class it is ExitLevel that sets it back to 1.
  if (state == GameState::Pause || state == GameState::Title)
    zv::Engine::Instance().SetTimeScale(0.0);
  currentGameState = state;
  OnGameStateChange.Raise();
}

// res is the wanted height, and the width follows from the screen's proportions. On a 1080 by 1920
// screen, 1280 gives 1280 * 1080 / 1920 = 720, so 720 by 1280. Multiplying before dividing keeps
// the integer division from losing the ratio.
void GameManager::SetResolution(int res) {
  const int width = zv::platform::Screen::Width();
  const int height = zv::platform::Screen::Height();
  if (height <= 0) return;
  zv::platform::Screen::SetResolution(res * width / height, res, true);
}

void GameManager::SetTargetFrame(int targetFps) {
  zv::platform::Application::SetTargetFrameRate(targetFps);
}

void GameManager::EnterLevel(std::shared_ptr<LevelItem> levelItem) {
  zv::StartRoutine(this, EnterLevelIE(std::move(levelItem)));
}

// The item is taken by value so that the routine's own frame keeps it alive across the wait; path
// below refers into it.
zv::Routine GameManager::EnterLevelIE(std::shared_ptr<LevelItem> levelItem) {
  if (!levelItem) co_return;
  // A level still alive goes whole: a HUD left without its level would freeze on screen.
  if (LevelObject* live = currentLevel.get()) zv::Scene::Destroy(live->node());
  if (screens) screens->ShowCountdown(levelItem);
  zv::Engine::Instance().SetTimeScale(0.0);
  // Waits in real time because game time was just stopped; a wait in game seconds would not end.
  co_await zv::WaitRealSeconds(3.0);
  const std::string& path = levelItem->config.levelPrefabPath;
  if (!zv::AssetStore::Exists<zv::Node>(path)) {
    // Without its template the level cannot start; back to the level selection rather
    // than leaving the player in front of hidden screens.
    zv::Log::Errorf("关卡模板加载失败：{}", path);
    ExitLevel();
    co_return;
  }
  // The load may finish after this routine has ended or the scene has been reloaded, so the
  // callback owns the item and checks the manager through a handle.
  zv::Handle<GameManager> self(this);
  AssetsManager::LoadAssets<zv::Node>(
      path,
      [self, levelItem](std::shared_ptr<zv::Node> levelTemplate) {
        if (GameManager* gm = self.get())
          gm->OnLevelTemplateLoaded(std::move(levelTemplate), levelItem);
      },
      false);
}

void GameManager::OnLevelTemplateLoaded(std::shared_ptr<zv::Node> levelTemplate,
                                        std::shared_ptr<LevelItem> levelItem) {
  if (!levelTemplate) {
    zv::Log::Errorf("关卡模板加载失败：{}", levelItem->config.levelPrefabPath);
    ExitLevel();
    return;
  }
  // Two entries started during one countdown would leave the first level running unseen
  // under the second, where it would end and record a run of its own.
  if (LevelObject* live = currentLevel.get()) zv::Scene::Destroy(live->node());
  StatisticalSdkManager::StartLevel(levelItem->config.levelName);
  // Every load builds a fresh tree from the template, so that tree is the level's copy.
  zv::Node* copy = zv::Engine::Instance().scene().root()->AddChild(std::move(levelTemplate));
  // Finds the level through its base type, so a template may carry any subclass, the coming-soon
  // placeholder included.
  LevelObject* level = copy->GetComponent<LevelObject>();
  if (!level) {
    zv::Log::Errorf("关卡模板没有LevelObject：{}", levelItem->config.levelPrefabPath);
    zv::Scene::Destroy(copy);
    ExitLevel();
    return;
  }
  // Set before Init so that code running during Init, such as listeners of OnInit, already finds
  // this level as the current one.
  currentLevel = level;
  level->Init(levelItem);
  if (screens) screens->HideLevelSelect();
}

// Shared by the normal way out and by failed entries. It does not destroy the live level:
// LevelObject_ComingSoon::OnClickBack, for one, destroys its node first.
void GameManager::ExitLevel() {
  // A countdown or a finished level has left the time scale at 0.
  zv::Engine::Instance().SetTimeScale(1.0);
  // The level's pictures and sounds go with it; what the screens still show stays shared.
  zv::AssetStore::Release();
  if (screens) screens->ShowLevelSelect(true);
}

void GameManager::RestartGame() {
  zv::Engine::Instance().ReloadScene();
}
