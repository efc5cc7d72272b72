/*
 * Builds the tip's node tree and the clip that fades it in, holds it and fades it out. BuildTips
 * leaves the node inactive; TipsPanel::Show later activates it and plays the clip by the shared
 * name kAnimation. The clip's pose then sets alpha and scale from the elapsed share t, and
 * switches the node off when t reaches 1.
 */
#include <algorithm>
#include <memory>

#include "engine/animation/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/screen_layouts.h"
#include "ui/tips_panel.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

namespace {
// Seconds the tip takes to appear, stay and go, and the shares of it spent appearing and
// going.
constexpr float kTipSeconds = 2.4f;
constexpr float kAppear = 0.1f;
constexpr float kGo = 0.15f;

std::shared_ptr<zv::AnimationClip> TipsClip() {
  auto clip = std::make_shared<zv::AnimationClip>();
  clip->name = TipsPanel::kAnimation;
  clip->length = kTipSeconds;
  clip->pose = [](zv::Node& root, float t) {
    // The lower of two ramps gives the alpha: at t = 0.05 in is 0.5 and out is 1, so alpha is 0.5;
    // at t = 0.925 out has fallen to 0.5 while in is 1. With 2.4 seconds in total, the fade-in
    // lasts 0.24 seconds and the fade-out 0.36.
    const float in = std::min(1.0f, t / kAppear);
    const float out = std::clamp((1.0f - t) / kGo, 0.0f, 1.0f);
    if (auto* group = root.GetComponent<zv::CanvasGroup>()) group->SetAlpha(std::min(in, out));
    // The scale follows the fade-in alone: 0.92 at t = 0, 0.98 at t = 0.05 and 1 from t = 0.1 on,
    // so the tip does not shrink as it goes.
    const float lift = 1.0f - in;
    root.SetLocalScale(1.0f - 0.08f * lift * lift);
    // The box hides itself at the end of its animation.
    if (t >= 1.0f) root.SetActive(false);
  };
  return clip;
}
}  // namespace

using namespace ui_widgets;

TipsPanel* BuildTips(zv::Node* ui) {
  zv::Node* n = RectChild(ui, "TipsPanel", {0.0f, 620.0f}, {TipsPanel::kMaxTextWidth, 140.0f});
  auto* tips = n->AddComponent<TipsPanel>();
  // The pose looks for this group on its root node, so it belongs beside the animator. With
  // raycasts unblocked, taps pass through a showing tip.
  n->AddComponent<zv::CanvasGroup>()->SetBlocksRaycasts(false);
  auto* anim = n->AddComponent<zv::Animator>();
  anim->AddState(TipsPanel::kAnimation, TipsClip());
  anim->SetRealTime(true);
  tips->anim = anim;

  zv::Image* box =
      Panel(n, "Box", {0.0f, 0.0f}, {400.0f, 120.0f}, zv::Color(0.17f, 0.18f, 0.26f, 0.94f), 44.0f);
  box->SetRaycastTarget(false);
  // TipsPanel::FitBox looks for the layout group on the text's parent, so the label must stay a
  // direct child of this box.
  auto* row = box->node()->AddComponent<zv::HorizontalLayoutGroup>();
  row->padding = {56.0f, 56.0f, 30.0f, 30.0f};
  row->childAlignment = zv::ChildAlignment::MiddleCenter;
  auto* fit = box->node()->AddComponent<zv::ContentSizeFitter>();
  fit->horizontalFit = zv::ContentSizeFitter::FitMode::PreferredSize;
  fit->verticalFit = zv::ContentSizeFitter::FitMode::PreferredSize;
  tips->text =
      Label(box->node(), "Text", "", 42, {0.0f, 0.0f}, {400.0f, 60.0f}, zv::Color::White());
  n->SetActive(false);
  return tips;
}

}  // namespace screen_layouts
