#include "core/coming_soon_level.h"

#include "core/game_manager.h"
#include "core/level_system.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/mutilang_manager.h"
#include "ui/ui_widgets.h"

void LevelObject_ComingSoon::Init(std::shared_ptr<LevelItem> li) {
  levelItem = std::move(li);
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->uiSpeace) node()->SetParent(gm->uiSpeace.get(), true);
  node()->SetLocalScale(1.0f);
  node()->SetLocalPosition({0.0f, 0.0f});
  node()->SetFillParent();
  if (titleText && levelItem) titleText->SetText(levelItem->GetLevelName());
  if (messageText) messageText->SetText(MutilangManager::GetMuti("这项测试即将上线，敬请期待！"));
}

void LevelObject_ComingSoon::OnClickBack() {
  zv::Scene::Destroy(node());
  if (GameManager* gm = GameManager::instance.get()) gm->ExitLevel();
}

std::shared_ptr<zv::Node> LevelObject_ComingSoon::BuildTemplate() {
  auto root = zv::Node::CreateRect("ComingSoonLevel");
  auto* level = root->AddComponent<LevelObject_ComingSoon>();
  ui_widgets::Backdrop(root.get(), "Backdrop", ui_widgets::kPaper);
  zv::Node* card =
      ui_widgets::Panel(root.get(), "Card", {0.0f, 60.0f}, {860.0f, 760.0f}, zv::Color::White())
          ->node();
  ui_widgets::Panel(card, "Badge", {0.0f, 230.0f}, {180.0f, 180.0f}, ui_widgets::kAccent, 90.0f);
  ui_widgets::Label(card, "Hourglass", "⌛", 96, {0.0f, 230.0f}, {180.0f, 180.0f},
                    zv::Color::White());
  level->titleText = ui_widgets::Label(card, "Title", "", 64, {0.0f, 60.0f}, {780.0f, 100.0f});
  level->messageText = ui_widgets::Label(card, "Message", "", 44, {0.0f, -90.0f}, {740.0f, 180.0f},
                                         ui_widgets::kCalm);
  zv::Handle<LevelObject_ComingSoon> self(level);
  ui_widgets::TextButton(card, "Back", MutilangManager::GetMuti("返回关卡选择"), {0.0f, -270.0f},
                         {520.0f, 120.0f}, [self] {
                           if (self) self->OnClickBack();
                         });
  return root;
}

void LevelObject_ComingSoon::RegisterMissing(const LevelSystem& catalogue) {
  for (const auto& [name, item] : catalogue.levelDic) {
    const std::string& path = item->config.levelPrefabPath;
    if (path.empty()) {
      zv::Log::Errorf("关卡{}没有模板路径", name);
      continue;
    }
    if (!zv::Templates::Has(path))
      zv::Templates::Register(path, &LevelObject_ComingSoon::BuildTemplate);
  }
}
