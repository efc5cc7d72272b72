/*
 * Builds the logo screen: a backdrop with one group holding badge, name and slogan, and an intro
 * animation on the root. The fade acts on the whole group, while the growth acts on the badge
 * alone.
 */
#include "engine/animation/animation_player.h"
#include "engine/assets/asset_store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_animations.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/screen_layouts.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

using namespace ui_widgets;

zv::Node* BuildLogo(zv::Node* ui) {
  zv::Node* logo = Backdrop(ui, "LogoUI", kInk)->node();
  zv::Node* mark = FillChild(logo, "Mark");
  auto* group = mark->AddComponent<zv::CanvasGroup>();
  zv::Node* badge = RectChild(mark, "Badge", {0.0f, 200.0f}, {440.0f, 440.0f});
  auto* badgeImage = badge->AddComponent<zv::Image>();
  badgeImage->SetSprite(zv::AssetStore::Load<zv::Sprite>("art/screens/logo"));
  badgeImage->SetPreserveAspect(true);
  badgeImage->SetRaycastTarget(false);
  Label(mark, "Name", "Zorvane", 128, {0.0f, -150.0f}, {900.0f, 170.0f}, kPaper);
  Label(mark, "Slogan", Tr("测测你超越了多少人类"), 48, {0.0f, -270.0f}, {900.0f, 80.0f}, kAccent);

  // Plays once when the logo first shows: the mark fades and grows into place.
  auto* intro = logo->AddComponent<zv::AnimationPlayer>();
  intro->SetDuration(0.8f);
  intro->SetRealTime(true);
  auto* fade = intro->AddAnimation<zv::CanvasGroupAlphaAnimation>(group, 0.0f, 1.0f);
  // The fade ends at 0.7 of the 0.8 seconds, about 0.56 s, so the mark is opaque while the badge
  // still settles.
  fade->maxNormalizedTime = 0.7f;
  auto* grow = intro->AddAnimation<zv::LocalScaleAnimation>(badge, zv::Vec2{0.7f, 0.7f},
                                                            zv::Vec2{1.0f, 1.0f});
  // OutBack overshoots full size briefly before coming back to it.
  grow->ease = zv::Ease::OutBack;
  // Applies the starting pose, alpha 0 and scale 0.7, so the finished mark does not flash up
  // before the intro runs.
  intro->SetNormalizedTime(0.0f);
  return logo;
}

}  // namespace screen_layouts
