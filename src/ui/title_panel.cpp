/*
 * Runs the title screen's choices. Show checks for saved progress once and keeps the answer in
 * haveSaveData, which decides whether continue can be pressed and whether a new game must be
 * confirmed first. Both ways into the game close the panel and then call StartGame, with true for
 * a new game and false for a saved one.
 */
#include "ui/title_panel.h"

#include <memory>
#include <string>

#include "core/game_manager.h"
#include "core/level_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "online/interface_to_online_config_mng.h"
#include "platform/device/application.h"
#include "save/save_manager.h"
#include "sdk/statistical_sdk_manager.h"

void TitlePanel::Show() {
  node()->SetActive(true);
  showAudio.Play();
  GameManager* gm = GameManager::instance.get();
  // A release shows its version alone; other channels name themselves ("测试版1.0.0").
  if (version && gm)
    version->SetText((gm->channel.adNetwork ? gm->channel.channelName : std::string()) +
                     std::string(zv::platform::Application::Version()));
  haveSaveData = SaveManager::HasFile("Level");
  if (continueGame) continueGame->SetInteractable(haveSaveData);
  if (gm && gm->interfaceToOnlineConfigMng)
    gm->interfaceToOnlineConfigMng->OpenGameNoticePanel_AutoOpen();
}

void TitlePanel::OnClickNew() {
  if (!haveSaveData) {
    NewGame();
    return;
  }
  if (confirm) confirm->SetActive(true);
  clickAudio.Play();
}

void TitlePanel::NewGame() {
  // The save is deleted before the new LevelSystem is set up, so Init runs with no old progress on
  // disk, and StartGame finds the fresh system in place.
  SaveManager::DeleteFile("Level");
  GameManager* gm = GameManager::instance.get();
  if (gm) {
    gm->levelSystem = std::make_shared<LevelSystem>();
    gm->levelSystem->Init();
  }
  if (confirm) confirm->SetActive(false);
  Close();
  if (gm) gm->StartGame(true);
  StatisticalSdkManager::OnEvent({"游戏完成度", "开始游戏"});
}

void TitlePanel::OnClickCntinue() {
  Close();
  if (GameManager* gm = GameManager::instance.get()) gm->StartGame(false);
  clickAudio.Play();
}

void TitlePanel::Close() {
  node()->SetActive(false);
}
