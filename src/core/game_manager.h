#pragma once

#include <memory>
#include <string>

#include "core/game_screens.h"
#include "core/level_item.h"
#include "core/level_object.h"
#include "core/level_system.h"
#include "core/setting_data.h"
#include "core/useful_assets.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "services/audio_manager.h"
#include "services/channel_config.h"
#include "services/game_state.h"
#include "services/pool_manager.h"
#include "services/void_null_function.h"

class InterfaceToOnlineConfigMng;

// The one controller of the game's scene: boots every service when the scene is created,
// runs logo → title → opening dialogue → level selection, enters and leaves levels, and
// holds the screens, the level catalogue and the services it owns.
class GameManager : public zv::Component {
 public:
  static inline zv::Handle<GameManager> instance;

  // Set by the scene's author.
  zv::Handle<zv::Node> LogoUI;
  UsefulAssets usefulAssets;
  // Made at boot.
  SettingData settingData;
  std::shared_ptr<LevelSystem> levelSystem;
  std::unique_ptr<AudioManager> audioManager;
  std::unique_ptr<PoolManager> poorManager;
  // Set by the scene's author.
  zv::Handle<InterfaceToOnlineConfigMng> interfaceToOnlineConfigMng;
  VoidNullFunction OnUpdate;
  VoidNullFunction OnGameStateChange;
  zv::Handle<zv::Node> uiSpeace;
  zv::Handle<zv::Node> sceneSpeace;
  // The screens, and how the manager shows and hides them; set by the scene's author.
  std::shared_ptr<GameScreens> screens;
  // The logo has been shown in this process; survives a restart.
  static inline bool isShowLogo = false;
  ChannelConfig channel;
  GameState currentGameState = GameState::Null;
  zv::Handle<LevelObject> currentLevel;

  // Seconds of game time the logo stays before the title screen.
  static constexpr double kLogoSeconds = 2.6;
  // Raised with the step number (1 to 16) as each boot step begins.
  static inline zv::Event<int> bootStep;

  // The start-up routine: the logo on the first start of the process, then the title.
  zv::Routine ShowLogo();
  void ShowTitlePanel();
  // Called by the title screen; the argument is not read.
  void StartGame(bool isNewGame);
  void OnFirstMessageEnd();
  void ChangeGameState(GameState state);
  void SetResolution(int res);
  void SetTargetFrame(int targetFps);
  void EnterLevel(std::shared_ptr<LevelItem> levelItem);
  zv::Routine EnterLevelIE(std::shared_ptr<LevelItem> levelItem);
  void ExitLevel();
  // Reloads the scene: everything is destroyed and built again, and boot runs again;
  // class-level state survives.
  void RestartGame();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Boot();
  void StorePlayerId();
  void SeedRandomStreams();
  void OnLevelTemplateLoaded(std::shared_ptr<zv::Node> levelTemplate,
                             std::shared_ptr<LevelItem> levelItem);
};
