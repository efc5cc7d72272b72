/*
 * Shows a plain card in place of a playable level and leads back when its button is tapped.
 * BuildTemplate passes BuildCard to the shared level builder, and BuildCard lays out the card with
 * its title and message still empty. Init then hangs the node under the interface root and fills
 * in both texts. OnClickBack removes the node and leaves the level.
 */
#include "levels/coming_soon/level_object_coming_soon.h"

#include "core/game_manager.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "levels/kit/level_shell.h"
#include "services/multilang_manager.h"
#include "ui/ui_widgets.h"

namespace {

// Nothing is played: no clock, no lives.
struct ComingSoonTuning {
  float timeLimit = 0.0f;
  int lifeMax = 0;
};

void BuildCard(LevelObject_ComingSoon& level, const ComingSoonTuning&, LevelShell& shell) {
  using namespace ui_widgets;
  // Same size as the card but 16 units lower (44 against 60), so only a thin strip shows below it.
  Panel(shell.root, "CardShadow", {0.0f, 44.0f}, {860.0f, 820.0f}, kInk.WithAlpha(0.08f))
      ->SetRaycastTarget(false);
  zv::Node* card =
      Panel(shell.root, "Card", {0.0f, 60.0f}, {860.0f, 820.0f}, zv::Color::White())->node();
  // The hourglass sits half over the card's top edge.
  Picture(card, "Hourglass", "art/screens/coming_soon", {0.0f, 410.0f}, {240.0f, 240.0f}, kAccent);
  level.titleText = Label(card, "Title", "", 68, {0.0f, 170.0f}, {780.0f, 100.0f});
  Panel(card, "Rule", {0.0f, 95.0f}, {120.0f, 8.0f}, kAccent, 4.0f)->SetRaycastTarget(false);
  level.messageText = Label(card, "Message", "", 46, {0.0f, -30.0f}, {720.0f, 180.0f}, kCalm);
  level.messageText->SetLineSpacing(1.2f);
  // The button holds a handle, not a raw pointer, so a tap that arrives after the level is gone
  // does nothing.
  zv::Handle<LevelObject_ComingSoon> self(&level);
  TextButton(card, "Back", MutilangManager::GetMuti("返回关卡选择"), {0.0f, -280.0f},
             {560.0f, 130.0f}, [self] {
               if (self) self->OnClickBack();
             });
}

}  // namespace

void LevelObject_ComingSoon::Init(std::shared_ptr<LevelItem> li) {
  levelItem = std::move(li);
  GameManager* gm = GameManager::instance.get();
  // The parent comes first: the scale, position and fill set below are relative to it.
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
  const LevelShellLook look{.rootName = "ComingSoonLevel",
                            .backdrop = ui_widgets::kPaper,
                            .messageAndTip = false,
                            .hud = false};
  return BuildLevelTemplate<LevelObject_ComingSoon, ComingSoonTuning>(look, ComingSoonTuning{},
                                                                      &BuildCard);
}
