/*
 * Builds the game's node trees detached, wires them together through raw pointers, and then hands
 * them to the scene root in a fixed order. The game manager is the hub: it receives its assets,
 * channel settings, screens, level layers and online configuration before it enters the scene,
 * because entering is what boots it. Levels are registered after that boot.
 */
#include "app/main_scene.h"

#include <memory>

#include "app/scene_bootstrap.h"
#include "core/game_manager.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_navigator.h"
#include "levels/register_levels.h"
#include "online/interface_to_online_config_mng.h"
#include "online/online_config_sources.h"
#include "services/canvas_fix.h"
#include "services/thread_manager.h"
#include "ui/countdown_ui.h"
#include "ui/end_panel.h"
#include "ui/game_manager_screens.h"
#include "ui/history_card.h"
#include "ui/level_select.h"
#include "ui/level_teach.h"
#include "ui/screen_layouts.h"
#include "ui/text_dialogue.h"
#include "ui/tips_panel.h"
#include "ui/title_panel.h"
#include "ui/ui_widgets.h"

bool BuildMainScene(zv::Scene& scene) {
  // Keyboard play: the navigator listens to every frame's keys from its first use on.
  zv::FocusNavigator::Instance();
  auto canvasNode = zv::Node::CreateRect("Canvas");
  canvasNode->AddComponent<zv::Canvas>();
  // The frame log finds the front screen through the path Canvas/UIRoot, so renaming either node
  // makes it log "-".
  zv::Node* ui = canvasNode->CreateRectChild("UIRoot");
  ui->AddComponent<CanvasFix>();

  auto managerNode = zv::Node::Create("GameManager");
  auto* gm = managerNode->AddComponent<GameManager>();
  gm->usefulAssets = UsefulAssets::LoadAuthored();
  gm->channel = ChannelConfig::ForThisRun();

  auto screens = std::make_shared<GameManagerScreens>(gm);
  // Child order is stacking order: a later sibling counts as in front, so the tips come out above
  // the countdown and the end panel.
  gm->LogoUI = screen_layouts::BuildLogo(ui);
  screens->levelSelect = screen_layouts::BuildLevelSelect(ui);
  screens->levelSelect->historyCard = screen_layouts::BuildHistoryCard(ui);
  gm->uiSpeace = ui_widgets::FillChild(ui, "uiSpeace");
  screens->levelTeach = screen_layouts::BuildLevelTeach(ui);
  screens->textDialogue = screen_layouts::BuildDialogue(ui);
  screens->titlePanel = screen_layouts::BuildTitle(ui);
  screens->endPanel = screen_layouts::BuildEndPanel(ui);
  screens->coutDownUI = screen_layouts::BuildCountdown(ui);
  screens->tipsPanel = screen_layouts::BuildTips(ui);
  gm->screens = std::move(screens);

  auto world = zv::Node::Create("sceneSpeace");
  // The pointer stays valid after the move below, since the node itself stays where it is and only
  // its owner changes.
  gm->sceneSpeace = world.get();
  auto online = zv::Node::Create("OnlineConfig");
  gm->interfaceToOnlineConfigMng = online->AddComponent<InterfaceToOnlineConfigMng>();
  gm->interfaceToOnlineConfigMng->SetUrls(OnlineConfigMng::OnlineConfigSources::ForThisRun());

  // Advertising outcomes reach the game through the dispatcher's main-thread queue.
  scene.root()->CreateChild("ThreadManager")->AddComponent<ThreadManager>();
  scene.root()->AddChild(std::move(world));
  scene.root()->AddChild(std::move(canvasNode));
  scene.root()->AddChild(std::move(online));
  // Last: the manager boots when it enters the scene, with everything above in place.
  scene.root()->AddChild(std::move(managerNode));
  // Checked only once the manager has booted; with a null level system no level is registered and
  // the scene still counts as built.
  if (gm->levelSystem) RegisterLevels(*gm->levelSystem);
  return true;
}

namespace zv::app {

// Stores the builder only; nothing is built until the scene is asked for by this name.
void RegisterMainScene() {
  SceneBootstrap::Register("main", BuildMainScene);
}

}  // namespace zv::app
