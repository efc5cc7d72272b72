/*
 * Supplies a placeholder level for catalogue entries whose template path has nothing registered.
 * RegisterMissing ties each such path to BuildTemplate, which assembles the card with empty title
 * and message labels. Init fills those labels once the tree is in the scene, and the Back button
 * destroys the tree before handing control to GameManager::ExitLevel.
 */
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

// Does not run the base Init: no level events are raised, GameStart is not called and start stays
// false, so the inherited OnUpdate returns at once.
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
  // The card is given up before ExitLevel releases assets; nothing after this line touches a
  // member.
  zv::Scene::Destroy(node());
  if (GameManager* gm = GameManager::instance.get()) gm->ExitLevel();
}

std::shared_ptr<zv::Node> LevelObject_ComingSoon::BuildTemplate() {
  using namespace ui_widgets;
  auto root = zv::Node::CreateRect("ComingSoonLevel");
  auto* level = root->AddComponent<LevelObject_ComingSoon>();
  Backdrop(root.get(), "Backdrop", kPaper);
  // Same size as the card but 16 units lower (44 against 60), so a strip shows below it.
  Panel(root.get(), "CardShadow", {0.0f, 44.0f}, {860.0f, 820.0f}, kInk.WithAlpha(0.08f))
      ->SetRaycastTarget(false);
  zv::Node* card =
      Panel(root.get(), "Card", {0.0f, 60.0f}, {860.0f, 820.0f}, zv::Color::White())->node();
  // The hourglass sits half over the card's top edge.
  Picture(card, "Hourglass", "art/screens/coming_soon", {0.0f, 410.0f}, {240.0f, 240.0f}, kAccent);
  level->titleText = Label(card, "Title", "", 68, {0.0f, 170.0f}, {780.0f, 100.0f});
  Panel(card, "Rule", {0.0f, 95.0f}, {120.0f, 8.0f}, kAccent, 4.0f)->SetRaycastTarget(false);
  level->messageText = Label(card, "Message", "", 46, {0.0f, -30.0f}, {720.0f, 180.0f}, kCalm);
  level->messageText->SetLineSpacing(1.2f);
  // The button's callback holds a handle, not the raw pointer, so a click after the level is gone
  // does nothing.
  zv::Handle<LevelObject_ComingSoon> self(level);
  TextButton(card, "Back", MutilangManager::GetMuti("返回关卡选择"), {0.0f, -280.0f},
             {560.0f, 130.0f}, [self] {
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
    // Templates already registered are left alone. When two levels share a path, the first
    // registers the placeholder and the second finds it present.
    if (!zv::Templates::Has(path))
      zv::Templates::Register(path, &LevelObject_ComingSoon::BuildTemplate);
  }
}
